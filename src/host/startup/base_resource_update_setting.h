#pragma once
// The fields shared by the per-platform resource-update settings: the content server's history and
// update addresses and the application-update offer, as designers set them in the engine's
// settings assets. Three of them mirror members of the version file of the same names.
#include <string>

namespace hearth {

class BaseResourceUpdateSetting {
 public:
  virtual ~BaseResourceUpdateSetting() = default;

  std::string HistortyUrl;
  std::string UpdateUrl;
  std::string AppUpdateUrl;
  bool ForceUpdateApp = true;
};

}  // namespace hearth
