#pragma once
// UINativeComponent: opens and closes native windows, the object templates of the engine's
// built-in resources that work before the content and the scripts exist (the loading screen).
// Owns the table of open windows by id; each window is a child of this component's object.
// Reached through ClientApp::Component<UINativeComponent>().
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene_object.h"
#include "framework/core/framework_component.h"
#include "framework/resource/asset.h"
#include "host/ui/template_assets.h"

namespace hearth {

class UINativeComponent final : public framework::FrameworkComponent {
 public:
  explicit UINativeComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}
  std::string_view type_name() const override { return "UINativeComponent"; }

  // A localization dictionary parsed at every open (template field: its asset name).
  framework::AssetPtr uixml;
  // The open windows by id.
  std::map<int, engine::Handle<engine::SceneObject>> UIGroup;
  // The last id handed out.
  int m_ID = 0;

  // Instantiates the built-in template at `uiAssetName` under this object and returns its new
  // id; -1 (logged) when the template cannot be loaded or instantiated.
  int OpenUIForm(const std::string& uiAssetName);
  // Destroys the window of that id; an id that is not open does nothing.
  void CloseUIForm(int id);

  void SetUixmlName(const std::string& name);
  void OnDestroy() override;

 private:
  void ParseDictionary();

  TemplateAssets loaded_;
};

}  // namespace hearth
