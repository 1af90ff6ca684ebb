/*
 * Makes the asset-name builders and SaveFile callable from Lua as static functions of one class.
 * Builders that take a single short name share a signature, so a table and a loop register them;
 * functions with other signatures are bound one by one afterwards. Everything bound is static, so
 * no engine object is needed and that parameter stays unnamed.
 */
#include "host/app/app_lua.h"
#include "host/app/asset_utility.h"
#include "lua/class.h"

namespace hearth {

namespace {
using Builder = std::string (*)(std::string_view);

// One table row: the name scripts call, the function behind it and its help text. The build
// pointer fits only functions that take one string view and return a string, so a builder with
// more arguments, or none, cannot go in the table. Adding a row is enough to expose another
// fitting builder.
struct NamedBuilder {
  const char* name;
  Builder build;
  const char* description;
};

// Each takes the short name, inserted verbatim (sub-folders included).
constexpr NamedBuilder kBuilders[] = {
    {"GetLuaScriptsPath", &AssetUtility::GetLuaScriptsPath, "game script (Lua/{0}.bytes)"},
    {"GetLaunchLuaScriptsPath", &AssetUtility::GetLaunchLuaScriptsPath,
     "launch script (LaunchLua/{0}.bytes)"},
    {"GetUIPath", &AssetUtility::GetUIPath, "script-bound window template"},
    {"GetNativeUIPath", &AssetUtility::GetNativeUIPath,
     "native window template in the built-in resources (UI/Prefabs/{0})"},
    {"GetEffectPath", &AssetUtility::GetEffectPath, "effect template"},
    {"GetSkeletonPath", &AssetUtility::GetSkeletonPath, "skeletal-animation model template"},
    {"GetModelsPath", &AssetUtility::GetModelsPath, "model template"},
    {"GetRoleModelsPath", &AssetUtility::GetRoleModelsPath, "role model template (role/prefebs)"},
    {"GetModelBackgroundPath", &AssetUtility::GetModelBackgroundPath,
     "model showcase background template"},
    {"GetTimeLinePath", &AssetUtility::GetTimeLinePath, "showcase timeline template"},
    {"GetCameraPath", &AssetUtility::GetCameraPath, "camera rig template"},
    {"GetLightPath", &AssetUtility::GetLightPath, "light rig template"},
    {"GetScenePath", &AssetUtility::GetScenePath, "scene file"},
    {"GetPostProcessProfilePath", &AssetUtility::GetPostProcessProfilePath,
     "post-processing profile asset"},
    {"GetBehaviorPath", &AssetUtility::GetBehaviorPath, "behaviour asset"},
    {"GetDictionaryPath", &AssetUtility::GetDictionaryPath,
     "localization dictionary (Localization/{0}.xml)"},
    {"GetSoundPath", &AssetUtility::GetSoundPath, "sound; the short name carries its extension"},
    {"GetTexturePath", &AssetUtility::GetTexturePath,
     "texture; the short name carries its extension"},
    {"GetVideoPath", &AssetUtility::GetVideoPath, "video stored as bytes (Videos/{0}.bytes)"},
    {"GetDeVideoPath", &AssetUtility::GetDeVideoPath,
     "video file written out for playback, in the persistent data folder"},
};
}  // namespace

// The persistent folder's getter and setter are not bound here, so scripts get no way through this
// class to move the folder that SaveFile writes into.
void RegisterAssetUtilityScript(lua::State& state, engine::Engine&) {
  lua::Class<AssetUtility> cls(state, "AssetUtility",
                               "Full asset names from short names, and files saved by scripts");
  for (const NamedBuilder& builder : kBuilders) {
    cls.Static(builder.name, builder.build, builder.description);
  }
  // These take no argument, a byte buffer or two strings, so they do not match Builder.
  // CleanUTF8Bom and SaveFile also pass their parameter names, in the order of the C++ arguments;
  // keep the two in step when a signature changes.
  cls.Static("GetPreloadFileListPath", &AssetUtility::GetPreloadFileListPath, "the preload list")
      .Static("GetLaunchloadFileListPath", &AssetUtility::GetLaunchloadFileListPath,
              "the launch-load list")
      .Static("GetProtoBufPath", &AssetUtility::GetProtoBufPath,
              "the network protocol's message-schema file")
      .Static("CleanUTF8Bom", &AssetUtility::CleanUTF8Bom, {"bytes"},
              "the bytes without a leading UTF-8 byte-order mark")
      .Static("SaveFile", &AssetUtility::SaveFile, {"name", "text"},
              "replaces the file name inside the persistent data folder; a name leaving the folder "
              "raises an error");
}

}  // namespace hearth
