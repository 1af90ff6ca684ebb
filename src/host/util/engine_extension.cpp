/*
 * Carries out the scripts' operations on scene objects, animators, playable directors and the
 * stored language. Those that take an object or director return early when it is null. Tree work
 * either recurses over the transform's children or relies on GetComponentsInChildren, which
 * decides how inactive objects are treated. The language is kept in the settings as a name and
 * converted on each read and write.
 */
#include "host/util/engine_extension.h"

#include <optional>

#include "engine/animation/animator.h"
#include "framework/localization/localization_component.h"

namespace hearth {

void EngineExtension::Release(engine::SceneObject* object, bool IsImmediate) {
  if (object == nullptr) return;
  object->engine().Destroy(*object, IsImmediate);
}

void EngineExtension::ChangeLayer(engine::SceneObject* object, const std::string& LayerName,
                                  bool isAll) {
  if (object == nullptr) return;
  const int layer = object->engine().layers().NameToLayer(LayerName);
  if (isAll) {
    SetLayerOfActiveTree(*object, layer);
  } else {
    object->set_layer(layer);
  }
}

// The starting object gets the layer even when it is inactive itself; only children are tested. An
// inactive child ends the walk on its branch, so an active grandchild below it is not reached.
void EngineExtension::SetLayerOfActiveTree(engine::SceneObject& object, int layer) {
  object.set_layer(layer);
  for (engine::Transform* child : object.transform().children()) {
    engine::SceneObject& descendant = child->scene_object();
    if (descendant.activeSelf()) SetLayerOfActiveTree(descendant, layer);
  }
}

engine::SceneObject* EngineExtension::FindName(engine::SceneObject* object, std::string_view name) {
  if (object == nullptr) return nullptr;
  if (object->name() == name) return object;
  // A child's whole subtree is searched before its next sibling, so a deep match under the first
  // child wins over a second child of that name.
  for (engine::Transform* child : object->transform().children()) {
    if (engine::SceneObject* found = FindName(&child->scene_object(), name)) return found;
  }
  return nullptr;
}

bool EngineExtension::PlayAnimation(engine::SceneObject* object, const std::string& aniname) {
  if (object == nullptr) return false;
  for (engine::Animator* animator : object->GetComponentsInChildren<engine::Animator>()) {
    // Animators without a controller are skipped, and the call goes on to the others.
    if (animator->runtimeAnimatorController()) animator->Play(aniname);
  }
  return false;
}

bool EngineExtension::isPlayAnimation(engine::SceneObject* object, const std::string& aniname) {
  if (object == nullptr) return false;
  const auto* animator = object->GetComponent<engine::Animator>();
  if (animator == nullptr || !animator->runtimeAnimatorController()) return false;
  return animator->GetCurrentAnimatorStateInfo(0).IsName(aniname);
}

void EngineExtension::SetBindValue(engine::PlayableDirector* pr, const std::string& key,
                                   engine::Object* value) {
  if (pr == nullptr) return;
  if (const auto asset = pr->playableAsset()) {
    for (const engine::PlayableBinding& binding : asset->outputs()) {
      // Stream names may repeat; the return below stops at the first match, so later outputs of
      // that name stay unbound.
      if (binding.streamName != key) continue;
      pr->SetGenericBinding(binding.sourceObject, value);
      return;
    }
  }
  // Also reached when the director has no playable asset, not just when no output matches.
  pr->engine().log().Error(std::string(kBindingNotFound) + key);
}

framework::Language EngineExtension::CurrentLanguage(engine::Engine& engine) {
  const auto* localization = framework::GetComponent<framework::LocalizationComponent>(engine);
  return localization != nullptr ? localization->language() : framework::Language::English;
}

framework::Language EngineExtension::GetLanguage(framework::SettingComponent& setting) {
  const std::string key(kLanguageKey);
  // Done before the read, so the first call leaves an entry behind and later calls return that
  // language even if the localization component's has changed since.
  if (!setting.HasSetting(key)) SetLanguage(setting, CurrentLanguage(setting.engine()));
  // An unreadable entry falls back quietly.
  const std::optional<std::string> stored = setting.store().TryGetString(key);
  const auto language = stored ? framework::LanguageFromName(*stored) : std::nullopt;
  // The fallback is returned but not written, so an entry that names no language stays in the
  // store until SetLanguage replaces it.
  return language.value_or(CurrentLanguage(setting.engine()));
}

void EngineExtension::SetLanguage(framework::SettingComponent& setting,
                                  framework::Language languageid) {
  setting.SetString(std::string(kLanguageKey), framework::LanguageName(languageid));
}

}  // namespace hearth
