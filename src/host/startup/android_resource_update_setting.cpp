/*
 * Supplies the project path of the Android update settings asset and the one shared settings
 * record, which is created on the first call to Instance.
 */
#include "host/startup/android_resource_update_setting.h"

#include "engine/asset_extensions.h"

namespace hearth {

std::string AndroidResourceUpdateSetting::AssetPath() {
  return std::string("Assets/Game/Configs/AndroidResourceUpdateSetting") + engine::kAssetExtension;
}

AndroidResourceUpdateSetting& AndroidResourceUpdateSetting::Instance() {
  static AndroidResourceUpdateSetting instance;
  return instance;
}

}  // namespace hearth
