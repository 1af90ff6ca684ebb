#pragma once
// UIAssets: the UI package of a window's object template (its description, textures and
// sounds). It registers the package with UIPackageManager when its object is created and drops
// its hold when the object is destroyed. Owns the asset lists; the package belongs to the toolkit.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "framework/resource/asset.h"
#include "host/ui/template_assets.h"
#include "uikit/ui_package.h"

namespace hearth {

class UIAssets final : public engine::Behaviour {
 public:
  static constexpr std::string_view kDescriptionSuffix = "_fui";

  explicit UIAssets(engine::SceneObject& owner) : Behaviour(owner) {}

  std::string PackageName;
  std::vector<framework::AssetPtr> AllBytes;
  std::vector<framework::AssetPtr> AllTexture2D;
  std::vector<framework::AssetPtr> AllAudioClip;

  // The first asset of the list for `type` whose engine-object name is `AssetName`; text assets
  // search AllBytes, textures AllTexture2D, audio clips AllAudioClip, other kinds nothing.
  framework::AssetPtr GetAsset(framework::AssetKind type, const std::string& AssetName) const;
  // The kind an engine asset type name stands for ("TextAsset", "Texture", "Texture2D",
  // "AudioClip"); none for the others.
  static std::optional<framework::AssetKind> KindNamed(std::string_view type);
  // The package this holder registered, while the toolkit has it; nullptr otherwise.
  uikit::UiPackage* Package() const;

  // Template fields: asset names, loaded as the template is instantiated (TemplateAssets).
  void SetAllBytesNames(const std::vector<std::string>& names);
  void SetAllTexture2DNames(const std::vector<std::string>& names);
  void SetAllAudioClipNames(const std::vector<std::string>& names);

  void Awake() override;
  void OnDestroy() override;

 private:
  uikit::ResourceLoader MakeLoader();

  TemplateAssets loaded_;
  std::string package_id_;
  std::string registered_name_;  // the name the package was added under, for the removal
  bool registered_ = false;
};

}  // namespace hearth
