/*
 * Lets Lua inspect the resource manager: its mode, its folders and download address, whether an
 * asset exists and how many loads of it are outstanding. The properties are given getters only and
 * both methods are queries by asset name, so no binding here loads an asset or changes the mode.
 */
#include "framework/resource/resource_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterResourceComponent(State& state, engine::Engine&) {
  using framework::ResourceComponent;
  using framework::ResourceMode;
  // Gives scripts names to compare the component's ResourceMode property with. A mode added to the
  // C++ enum needs an entry here before scripts can name it.
  Enum<ResourceMode>(state, "ResourceMode",
                     {{"Unspecified", ResourceMode::Unspecified},
                      {"Package", ResourceMode::Package},
                      {"Updatable", ResourceMode::Updatable},
                      {"Editor", ResourceMode::Editor}},
                     "Where the resource manager takes assets from");
  Class<ResourceComponent>(
      state, "ResourceComponent",
      "The resource manager: assets by full name from packs or the source tree")
      .Base<framework::FrameworkComponent>()
      .Property("ResourceMode", &ResourceComponent::resource_mode, "where assets come from")
      .Property("ReadOnlyPath", &ResourceComponent::ReadOnlyPath, "folder of the shipped packs")
      .Property("ReadWritePath", &ResourceComponent::ReadWritePath, "folder of the updated packs")
      .Property("UpdatePrefixUri", &ResourceComponent::UpdatePrefixUri,
                "address the updatable mode downloads from")
      .Method("HasAsset", &ResourceComponent::HasAsset, {"name"}, "the asset exists here")
      .Method("ReferenceCount", &ResourceComponent::ReferenceCount, {"name"},
              "loads of the asset not yet unloaded");
}

}  // namespace hearth::lua::platform
