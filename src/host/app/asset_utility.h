#pragma once
// Builds every full asset name from a short name, so nobody spells asset paths by hand, and
// writes script-saved files inside the persistent data folder.
#include <string>
#include <string_view>

#include "engine/bytes.h"

namespace hearth {

class AssetUtility {
 public:
  static std::string GetLuaScriptsPath(std::string_view assetName);
  static std::string GetLaunchLuaScriptsPath(std::string_view assetName);
  static std::string GetUIPath(std::string_view assetName);
  static std::string GetNativeUIPath(std::string_view assetName);
  static std::string GetEffectPath(std::string_view assetName);
  static std::string GetSkeletonPath(std::string_view assetName);
  static std::string GetModelsPath(std::string_view assetName);
  static std::string GetRoleModelsPath(std::string_view assetName);
  static std::string GetModelBackgroundPath(std::string_view assetName);
  static std::string GetTimeLinePath(std::string_view assetName);
  static std::string GetCameraPath(std::string_view assetName);
  static std::string GetLightPath(std::string_view assetName);
  static std::string GetScenePath(std::string_view assetName);
  static std::string GetPostProcessProfilePath(std::string_view assetName);
  static std::string GetBehaviorPath(std::string_view assetName);
  static std::string GetDictionaryPath(std::string_view assetName);
  static std::string GetSoundPath(std::string_view assetName);
  static std::string GetTexturePath(std::string_view assetName);
  static std::string GetVideoPath(std::string_view assetName);
  static std::string GetDeVideoPath(std::string_view assetName);

  static std::string GetPreloadFileListPath();
  static std::string GetLaunchloadFileListPath();
  static std::string GetProtoBufPath();

  // Without a leading UTF-8 byte-order mark (only when the buffer is longer than the mark).
  static engine::Bytes CleanUTF8Bom(const engine::Bytes& bytes);
  // Replaces persistent folder + "/" + name atomically. A name that would leave the folder
  // (absolute, or with "..") is refused with engine::FileError.
  static void SaveFile(std::string_view name, std::string_view text);

  // The persistent data folder, set by the application at start-up.
  static const std::string& PersistentDataPath() { return persistent_data_path_; }
  static void SetPersistentDataPath(std::string path) { persistent_data_path_ = std::move(path); }

 private:
  static std::string persistent_data_path_;
};

}  // namespace hearth
