/*
 * Turns short names into full asset names by joining strings: the common root, a category folder,
 * the name as given, then a suffix. Nothing here checks that the asset exists, so a misspelt name
 * shows up only where the result is used. Two kinds of name leave the common root: native windows
 * get a bare UI/Prefabs/ name, and deVideo files sit under the persistent data folder. That folder
 * must be set before GetDeVideoPath or SaveFile is called.
 */
#include "host/app/asset_utility.h"

#include "engine/asset_extensions.h"
#include "engine/files.h"

namespace hearth {

namespace {
constexpr std::string_view kRoot = "Assets/Game/BuildResources/";

// Reserves the summed length first, so the four appends need no further allocation. With folder
// "Lua/", name "ui/main" and suffix ".bytes" the result is
// "Assets/Game/BuildResources/Lua/ui/main.bytes"; folders must end in "/" because no separator is
// added.
std::string Build(std::string_view folder, std::string_view name, std::string_view suffix = {}) {
  std::string path;
  path.reserve(kRoot.size() + folder.size() + name.size() + suffix.size());
  path.append(kRoot).append(folder).append(name).append(suffix);
  return path;
}
}  // namespace

std::string AssetUtility::persistent_data_path_;

using engine::kAssetExtension;
using engine::kSceneExtension;
using engine::kTemplateExtension;

std::string AssetUtility::GetLuaScriptsPath(std::string_view n) { return Build("Lua/", n, ".bytes"); }
std::string AssetUtility::GetLaunchLuaScriptsPath(std::string_view n) {
  return Build("LaunchLua/", n, ".bytes");
}
std::string AssetUtility::GetUIPath(std::string_view n) {
  return Build("UI/Prefabs/", n, kTemplateExtension);
}
std::string AssetUtility::GetNativeUIPath(std::string_view n) { return "UI/Prefabs/" + std::string(n); }
std::string AssetUtility::GetEffectPath(std::string_view n) {
  return Build("Effect/Prefabs/", n, kTemplateExtension);
}
std::string AssetUtility::GetSkeletonPath(std::string_view n) {
  return Build("Spines/Prefabs/", n, kTemplateExtension);
}
std::string AssetUtility::GetModelsPath(std::string_view n) {
  return Build("Models/Prefabs/", n, kTemplateExtension);
}
std::string AssetUtility::GetRoleModelsPath(std::string_view n) {
  return Build("role/prefebs/", n, kTemplateExtension);
}
std::string AssetUtility::GetModelBackgroundPath(std::string_view n) {
  return Build("Scene/scene/Res/show_model/", n, kTemplateExtension);
}
std::string AssetUtility::GetTimeLinePath(std::string_view n) {
  return Build("Scene/scene/Res/show_model/timeline/", n, kTemplateExtension);
}
std::string AssetUtility::GetCameraPath(std::string_view n) {
  return Build("Scene/Camera/", n, kTemplateExtension);
}
std::string AssetUtility::GetLightPath(std::string_view n) {
  return Build("Scene/Light/", n, kTemplateExtension);
}
std::string AssetUtility::GetScenePath(std::string_view n) {
  return Build("Scene/scene/", n, kSceneExtension);
}
std::string AssetUtility::GetPostProcessProfilePath(std::string_view n) {
  return Build("Scene/scene/Res/post/", n, kAssetExtension);
}
std::string AssetUtility::GetBehaviorPath(std::string_view n) {
  return Build("behavior/", n, kAssetExtension);
}
std::string AssetUtility::GetDictionaryPath(std::string_view n) {
  return Build("Localization/", n, ".xml");
}
std::string AssetUtility::GetSoundPath(std::string_view n) { return Build("Media/", n); }
std::string AssetUtility::GetTexturePath(std::string_view n) { return Build("Textures/", n); }
std::string AssetUtility::GetVideoPath(std::string_view n) { return Build("Videos/", n, ".bytes"); }
std::string AssetUtility::GetDeVideoPath(std::string_view n) {
  return persistent_data_path_ + "/deVideos/" + std::string(n);
}

// The file name goes in as the folder and the short name stays empty, which puts these fixed lists
// directly under the root.
std::string AssetUtility::GetPreloadFileListPath() { return Build("prefilelist.bytes", ""); }
std::string AssetUtility::GetLaunchloadFileListPath() { return Build("launchfilelist.bytes", ""); }
std::string AssetUtility::GetProtoBufPath() { return Build("client_gate.pb.bytes", ""); }

engine::Bytes AssetUtility::CleanUTF8Bom(const engine::Bytes& bytes) {
  // Both paths return a new buffer and leave the argument untouched: EF BB BF 41 comes back as 41,
  // while the three mark bytes alone come back unchanged.
  if (bytes.size() > 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return engine::Bytes(bytes.begin() + 3, bytes.end());
  }
  return bytes;
}

void AssetUtility::SaveFile(std::string_view name, std::string_view text) {
  // JoinInside runs before the write starts, so a refused name throws with no file touched.
  engine::WriteFileAtomic(engine::JoinInside(persistent_data_path_, name), text);
}

}  // namespace hearth
