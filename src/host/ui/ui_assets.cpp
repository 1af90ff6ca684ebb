/*
 * Holds the assets of one UI package and registers that package for as long as its object lives.
 * The template setters fill the three lists first; Awake then finds the description in the text
 * list and adds the package with a loader that searches the same lists. OnDestroy undoes this in
 * reverse, dropping the package before the assets. If registration did not happen, only the assets
 * are given back.
 */
#include "host/ui/ui_assets.h"

#include <filesystem>

#include "engine/engine.h"
#include "host/app/client_app.h"
#include "host/ui/ui_package_manager.h"
#include "uikit/stage.h"

namespace hearth {

namespace {

using framework::AssetKind;
using framework::AssetPtr;
using Assets = std::vector<AssetPtr>;

// For our assets the engine-object name is the file name without folder and extension.
std::string ObjectName(const framework::Asset& asset) {
  // For example "Assets/UI/Main_fui.bytes" gives "Main_fui". Only the last extension goes, so
  // "a.b.png" gives "a.b".
  return std::filesystem::path(asset.name()).stem().string();
}

// Matching is exact and case-sensitive. With duplicate names the earliest entry wins, and null
// entries are skipped.
AssetPtr FindNamed(const Assets& assets, const std::string& name) {
  for (const AssetPtr& asset : assets) {
    if (asset && ObjectName(*asset) == name) return asset;
  }
  return nullptr;
}

const Assets* ListFor(AssetKind kind, const Assets& bytes, const Assets& textures,
                      const Assets& clips) {
  switch (kind) {
    case AssetKind::Text:
      return &bytes;
    case AssetKind::Texture:
      return &textures;
    case AssetKind::AudioClip:
      return &clips;
    default:
      return nullptr;
  }
}

AssetPtr Find(AssetKind kind, const std::string& name, const Assets& bytes, const Assets& textures,
              const Assets& clips) {
  const Assets* list = ListFor(kind, bytes, textures, clips);
  return list != nullptr ? FindNamed(*list, name) : nullptr;
}
}  // namespace

AssetPtr UIAssets::GetAsset(AssetKind type, const std::string& AssetName) const {
  return Find(type, AssetName, AllBytes, AllTexture2D, AllAudioClip);
}

std::optional<AssetKind> UIAssets::KindNamed(std::string_view type) {
  if (type == "TextAsset") return AssetKind::Text;
  if (type == "Texture" || type == "Texture2D") return AssetKind::Texture;
  if (type == "AudioClip") return AssetKind::AudioClip;
  return std::nullopt;
}

// The package is looked up by id on each call, so no pointer is kept to an object that the toolkit
// owns and may drop.
uikit::UiPackage* UIAssets::Package() const {
  if (!registered_) return nullptr;
  return uikit::Stage::Of(engine()).packages().GetById(package_id_);
}

// Replaces the list rather than adding to it. Assets from an earlier call stay recorded in loaded_
// until OnDestroy releases them.
void UIAssets::SetAllBytesNames(const std::vector<std::string>& names) {
  AllBytes = loaded_.LoadAll(engine(), names, AssetKind::Text, "UIAssets.AllBytes");
}

void UIAssets::SetAllTexture2DNames(const std::vector<std::string>& names) {
  AllTexture2D = loaded_.LoadAll(engine(), names, AssetKind::Texture, "UIAssets.AllTexture2D");
}

void UIAssets::SetAllAudioClipNames(const std::vector<std::string>& names) {
  AllAudioClip = loaded_.LoadAll(engine(), names, AssetKind::AudioClip, "UIAssets.AllAudioClip");
}

// The toolkit keeps a package's loader for as long as the package lives, which can outlast this
// holder when another holder shares the package. While this holder lives the loader asks it;
// afterwards it answers from the lists as they were when the package was added.
uikit::ResourceLoader UIAssets::MakeLoader() {
  // The lists are captured by value, so the fallback search does not touch this object after it is
  // gone. Later changes to the lists reach the loader only through the live holder.
  return [holder = engine::Handle<UIAssets>(this), bytes = AllBytes, textures = AllTexture2D,
          clips = AllAudioClip](const std::string& name, const std::string&, AssetKind kind,
                                uikit::DestroyMethod& destroy) -> AssetPtr {
    destroy = uikit::DestroyMethod::None;  // the assets belong to the template
    if (const UIAssets* live = holder.Get()) return live->GetAsset(kind, name);
    return Find(kind, name, bytes, textures, clips);
  };
}

// Needs PackageName and AllBytes to be set already: with the name "Main" it looks for a text asset
// called "Main_fui". Without one it returns silently and registers nothing.
void UIAssets::Awake() {
  const AssetPtr description =
      GetAsset(AssetKind::Text, PackageName + std::string(kDescriptionSuffix));
  if (!description) return;
  UIPackageManager* manager = ClientApp::Get<UIPackageManager>();
  if (manager == nullptr) {
    engine().log().Warning("UIAssets: no UIPackageManager in the start scene; package {} not added",
                           PackageName);
    return;
  }
  uikit::UiPackage* package = manager->AddPackage(description->bytes(), PackageName, MakeLoader());
  // registered_ stays false here, so OnDestroy will not remove a package that this holder never
  // added.
  if (package == nullptr) return;
  package_id_ = package->id();
  // PackageName is a public field that scripts can reach, so the name used for adding is kept
  // apart for the matching removal.
  registered_name_ = PackageName;
  registered_ = true;
}

void UIAssets::OnDestroy() {
  if (registered_) {
    if (UIPackageManager* manager = ClientApp::Get<UIPackageManager>(); manager != nullptr) {
      manager->RemovePackage(registered_name_);
    }
    registered_ = false;
    package_id_.clear();
  }
  // Runs whether or not a package was registered, because the setters may have loaded assets
  // either way. It comes after the removal, so this holder's registration ends before its assets
  // are given back.
  loaded_.Release(engine());
}

}  // namespace hearth
