#pragma once
// The resource-update settings asset of the IOS builds. Instance is the one record in memory;
// the running game neither loads nor reads it.
#include <string>

#include "host/startup/base_resource_update_setting.h"

namespace hearth {

class IOSResourceUpdateSetting final : public BaseResourceUpdateSetting {
 public:
  // Where the settings asset lies in the project.
  static std::string AssetPath();
  static IOSResourceUpdateSetting& Instance();
};

}  // namespace hearth
