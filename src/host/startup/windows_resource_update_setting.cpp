#include "host/startup/windows_resource_update_setting.h"

#include "engine/asset_extensions.h"

namespace hearth {

std::string WindowsResourceUpdateSetting::AssetPath() {
  return std::string("Assets/Game/Configs/WindowsResourceUpdateSetting") + engine::kAssetExtension;
}

WindowsResourceUpdateSetting& WindowsResourceUpdateSetting::Instance() {
  static WindowsResourceUpdateSetting instance;
  return instance;
}

}  // namespace hearth
