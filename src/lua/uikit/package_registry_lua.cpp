#include <memory>
#include <string>

#include "framework/resource/asset.h"
#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/package_registry.h"
#include "uikit/stage.h"

namespace hearth::lua::uikit {

namespace {
namespace kit = hearth::uikit;
using kit::PackageRegistry;

bool Named(State& state, const std::type_info& type) {
  const auto* info = state.registry().FindByType(type);
  return info != nullptr && info->named;
}

// The asset classes may be described by the resource manager's face; the first one stays.
void RegisterAssets(State& state) {
  if (!Named(state, typeid(framework::AudioClip))) {
    // "AudioClip" is the engine's decoded clip (AudioClip.FromAsset plays these).
    Class<framework::AudioClip>(state, "AudioClipInfo", "An audio clip's facts")
        .Property("format", &framework::AudioClip::format, "\"wav\", \"ogg\" or \"mp3\"")
        .Property("channels", &framework::AudioClip::channels, "0 when unknown")
        .Property("frequency", &framework::AudioClip::frequency, "0 when unknown")
        .Property("length", &framework::AudioClip::length, "seconds, 0 when unknown");
  }
  if (!Named(state, typeid(framework::Asset))) {
    Class<framework::Asset>(state, "Asset", "A loaded asset")
        .Property("name", &framework::Asset::name, "the full asset name")
        .Property(
            "kind", [](const framework::Asset& a) { return std::string(AssetKindName(a.kind())); },
            "what it was loaded as")
        .Property(
            "audioClip",
            [](const framework::Asset& a) -> const framework::AudioClip* { return a.audio_clip(); },
            "the clip of a sound, or nil")
        .Property(
            "texture",
            [](const framework::Asset& a) -> const framework::Texture* { return a.texture(); },
            "the texture of a picture, or nil");
  }
}

PackageRegistry* RegistryOf(engine::Engine& engine) {
  return &kit::Stage::Of(engine).packages();
}

}  // namespace

void RegisterPackageRegistry(State& state, engine::Engine& engine) {
  RegisterAssets(state);
  Class<kit::BitmapFont>(state, "BitmapFont",
                         "A font drawn from pictures, shared by every text that names its URL")
      .Field("size", &kit::BitmapFont::size, "in UI units; a change shows in every such text");
  Class<PackageRegistry>(state, "UiPackageRegistry",
                         "The loaded UI packages: creates objects from their items and finds "
                         "an item's asset by its \"ui://package/item\" URL")
      .StaticProperty(
          "inst", [&engine] { return Borrowed<PackageRegistry>{RegistryOf(engine)}; },
          "the packages of the game's stage")
      .Method(
          "CreateObject",
          [](PackageRegistry& r, const std::string& package, const std::string& item) {
            return r.CreateObject(package, item);
          },
          {"packageName", "itemName"},
          "a new object, or nil; alive until it joins a container and is disposed")
      .Method(
          "CreateObjectFromUrl",
          [](PackageRegistry& r, const std::string& url) { return r.CreateObjectFromUrl(url); },
          {"url"}, "a new object, or nil")
      .Method(
          "GetItemAssetByUrl",
          [](PackageRegistry& r, const std::string& url) { return r.GetItemAssetByUrl(url); },
          {"url"}, "the item's Asset (a sound's is an audio clip), or nil")
      .Method(
          "GetBitmapFont",
          [](const PackageRegistry& r, const std::string& url) { return r.GetBitmapFont(url); },
          {"url"}, "BitmapFont, or nil for any other font")
      .Method("HasPackage",
              [](const PackageRegistry& r, const std::string& name) {
                return r.GetByName(name) != nullptr || r.GetById(name) != nullptr;
              },
              {"nameOrId"})
      .Property(
          "defaultFont", &PackageRegistry::default_font,
          [](PackageRegistry& r, const std::string& font) { r.set_default_font(font); },
          "the font of text fields whose format names none")
      .Property(
          "buttonSound", &PackageRegistry::button_sound,
          [](PackageRegistry& r, const std::string& sound) { r.set_button_sound(sound); },
          "the sound played when any button is clicked (a URL or an asset name)");
}

}  // namespace hearth::lua::uikit
