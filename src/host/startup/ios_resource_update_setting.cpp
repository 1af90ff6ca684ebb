/*
 * Builds the settings asset's path and holds the one shared record, a function-local static
 * constructed on the first Instance call.
 */
#include "host/startup/ios_resource_update_setting.h"

#include "engine/asset_extensions.h"

namespace hearth {

std::string IOSResourceUpdateSetting::AssetPath() {
  return std::string("Assets/Game/Configs/IOSResourceUpdateSetting") + engine::kAssetExtension;
}

IOSResourceUpdateSetting& IOSResourceUpdateSetting::Instance() {
  static IOSResourceUpdateSetting instance;
  return instance;
}

}  // namespace hearth
