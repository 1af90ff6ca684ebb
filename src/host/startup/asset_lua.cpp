#include <string>

#include "framework/resource/asset.h"
#include "host/startup/startup_lua.h"
#include "lua/any_pusher.h"
#include "lua/class.h"
#include "lua/registry.h"

namespace hearth {

namespace {
bool Named(lua::State& state) {
  const auto* info = state.registry().FindByType(typeid(framework::Asset));
  return info != nullptr && info->named;
}
}  // namespace

// The resource manager's loaded assets, as PreLoadComponent hands them to scripts (from GetAsset
// and in the Asset of its completion events). The toolkit may have described the class already;
// its members stay and the stored bytes join them.
void RegisterAssetScript(lua::State& state, engine::Engine&) {
  using framework::Asset;
  lua::RegisterAnyPusher<framework::AssetPtr>();
  if (!Named(state)) {
    lua::Class<Asset>(state, "Asset", "A loaded asset")
        .Property("name", &Asset::name, "the full asset name")
        .Property(
            "kind", [](const Asset& a) { return std::string(framework::AssetKindName(a.kind())); },
            "what it was loaded as, e.g. \"TextAsset\"");
  }
  lua::Class<Asset>(state, "Asset")
      .Property("text", &Asset::text, "the stored bytes as text")
      .Property("bytes", &Asset::bytes, "the stored bytes (a script container stays encrypted)");
}

}  // namespace hearth
