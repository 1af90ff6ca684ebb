/*
 * Opens native windows from built-in object templates and closes them by id. OpenUIForm parses the
 * localization dictionary, loads and instantiates the template under this component, then records
 * the instance in UIGroup; CloseUIForm looks it up there, destroys it and drops the entry.
 */
#include "host/ui/ui_native_component.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/object_template.h"
#include "framework/localization/localization_component.h"
#include "framework/resource/builtin_resources.h"
#include "host/app/client_app.h"
#include "host/ui/ui_native_logic.h"

namespace hearth {

namespace {
constexpr const char* kUixmlField = "UINativeComponent.uixml";
}  // namespace

void UINativeComponent::SetUixmlName(const std::string& name) {
  uixml = loaded_.Load(engine(), name, framework::AssetKind::Text, kUixmlField);
}

void UINativeComponent::ParseDictionary() {
  if (!uixml) return;
  if (framework::LocalizationComponent* localization =
          ClientApp::Get<framework::LocalizationComponent>()) {
    localization->ParseData(uixml->text());
  }
}

int UINativeComponent::OpenUIForm(const std::string& uiAssetName) {
  // Parsed before the template is instantiated, so the dictionary has been handed over by the time
  // the window's components come to life.
  ParseDictionary();
  std::string error;
  const Result<framework::AssetPtr> loaded = framework::BuiltinResources::Of(engine()).Load(
      uiAssetName, framework::AssetKind::ObjectTemplate);
  const framework::AssetPtr asset = loaded.value_or(nullptr);
  if (!loaded) error = loaded.error();
  engine::SceneObject* instance = nullptr;
  if (asset) {
    try {
      instance = &asset->object_template()->Instantiate(engine(), &transform());
    } catch (const std::exception& e) {
      // The instance stays null, so a throwing template ends in the same logged -1 as a failed
      // load.
      error = e.what();
    }
  }
  if (instance == nullptr) {
    engine().log().Error("UINativeComponent.OpenUIForm: cannot open '{}': {}", uiAssetName, error);
    return -1;
  }
  instance->set_name(std::filesystem::path(asset->name()).stem().string());
  // Counted up only after success: the first window gets 1, and a failed open uses up no id.
  ++m_ID;
  if (auto* logic = instance->GetComponent<UINativeLogic>(); logic != nullptr) logic->Id = m_ID;
  UIGroup[m_ID] = engine::Handle<engine::SceneObject>(instance);
  return m_ID;
}

void UINativeComponent::CloseUIForm(int id) {
  const auto it = UIGroup.find(id);
  if (it == UIGroup.end()) return;
  // The handle may be empty if the window was destroyed elsewhere; its entry is erased all the
  // same.
  if (engine::SceneObject* window = it->second.Get(); window != nullptr) engine().Destroy(*window);
  UIGroup.erase(it);
}

void UINativeComponent::OnDestroy() {
  CloseUIForm(m_ID);
  loaded_.Release(engine());
}

}  // namespace hearth
