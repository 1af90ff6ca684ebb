#pragma once
// Operations the scripts call on scene objects, transforms and the settings store: releasing,
// layers, lookup by name, liveness and the stored language. Stateless.
#include <string>
#include <string_view>

#include "engine/animation/playable_director.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/core/setting_component.h"
#include "framework/localization/language.h"

namespace hearth {

class EngineExtension {
 public:
  EngineExtension() = delete;

  // The settings key under which the language's name is stored.
  static constexpr std::string_view kLanguageKey = "Language";

  // Destroys the object with its children, now or at the end of the frame; none is ignored.
  static void Release(engine::SceneObject* object, bool IsImmediate);
  // Destroys the object's first component of type T, if any, with the same timing.
  template <class T>
  static void ReleaseComponent(engine::SceneObject* object, bool IsImmediate) {
    if (object == nullptr) return;
    if (T* component = object->GetComponent<T>(); component != nullptr) {
      object->engine().Destroy(*component, IsImmediate);
    }
  }

  // Moves the object (with isAll also its active descendants) to the named layer; an unknown
  // name gives the engine's no-layer value. Inactive descendants and their subtrees keep theirs.
  static void ChangeLayer(engine::SceneObject* object, const std::string& LayerName, bool isAll);
  // The first object named `name`, depth first from `object` itself, inactive ones included.
  static engine::SceneObject* FindName(engine::SceneObject* object, std::string_view name);

  // True for none and for objects that have been destroyed.
  static bool IsNull(const engine::Handle<engine::SceneObject>& object) { return object.IsNull(); }
  static bool IsNull(const engine::Handle<engine::Transform>& transform) {
    return transform.IsNull();
  }

  // Plays the state on every animator with a controller in the object and its active
  // descendants; always false.
  static bool PlayAnimation(engine::SceneObject* object, const std::string& aniname);
  // Whether the object's own animator (with a controller) is in that state on layer 0.
  static bool isPlayAnimation(engine::SceneObject* object, const std::string& aniname);
  // Binds value to the source object of the director's first output named key; logs
  // "没找到: " + key when there is none.
  static void SetBindValue(engine::PlayableDirector* pr, const std::string& key,
                           engine::Object* value);

  // The log line of SetBindValue without a matching output; part of the interface.
  static constexpr std::string_view kBindingNotFound = "没找到: ";

  // The stored language; stores the current one first when nothing is stored, and falls back to
  // the current one (silently) when the stored name is not a language.
  static framework::Language GetLanguage(framework::SettingComponent& setting);
  static void SetLanguage(framework::SettingComponent& setting, framework::Language languageid);

 private:
  static void SetLayerOfActiveTree(engine::SceneObject& object, int layer);
  // The localization manager's language, English when the engine has none.
  static framework::Language CurrentLanguage(engine::Engine& engine);
};

}  // namespace hearth
