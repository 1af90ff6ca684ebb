#include "host/sdk/expansion_file_repair.h"

#include <optional>

#include "engine/engine.h"
#include "framework/localization/localization_component.h"
#include "host/app/client_app.h"
#include "host/sdk/answer_fields.h"
#include "host/sdk/sdk_component.h"
#include "host/services/custom_resource_component.h"
#include "host/ui/loading_ui_logic.h"
#include "host/util/math_utillty.h"

namespace hearth {

namespace {
// Loading-screen keys and box titles players see; part of the interface, quoted word for word.
constexpr const char* kRepairFailedKey = "repairfailed";
constexpr const char* kRepairOfferKey = "repairres";
constexpr const char* kRepairingTitle = "Repairing";
constexpr const char* kUnzipTitle = "Unzip resources, please wait";
constexpr std::int64_t kPercent = 100;

std::string Localized(const std::string& key, const std::vector<std::string>& args = {}) {
  framework::LocalizationComponent* localization =
      ClientApp::Get<framework::LocalizationComponent>();
  return localization != nullptr ? localization->GetString(key, args) : key;
}

void ShowRepairProgress(std::int64_t current, std::int64_t total) {
  LoadingUILogic* screen = LoadingUILogic::Instance();
  if (screen == nullptr) return;
  screen->speedtxt =
      MathUtillty::GetBytesTypeStr(current) + "/" + MathUtillty::GetBytesTypeStr(total);
  screen->SetProgress(kRepairingTitle, current, total, false);
}

// Downloads the file and, once it is in place, asks the native side to restart the game.
void Repair(engine::Handle<SDKComponent> sdk, const std::string& url, const std::string& path) {
  CustomResourceComponent* files = ClientApp::Get<CustomResourceComponent>();
  if (files == nullptr) {
    engine::log::Error("SDK_HasObbFile: there is no CustomResourceComponent");
    return;
  }
  if (LoadingUILogic* screen = LoadingUILogic::Instance(); screen != nullptr) {
    screen->IsShowSpeed = true;
    screen->speedtxt.clear();
  }
  files->DownLoadFile(CustomResourceComponent::DownloadUnit(url, path), &ShowRepairProgress,
                      [sdk](bool isDone, const std::optional<std::string>& error) {
                        if (isDone && (!error || error->empty())) {
                          if (SDKComponent* s = sdk.Get(); s != nullptr) {
                            s->CallFunction(SDKComponent::kRestartMethod);
                          }
                          return;
                        }
                        // The screen stays as it is; the line says why nothing follows.
                        engine::log::Warning(
                            "SDK_HasObbFile: the expansion file was not repaired: {}",
                            error.value_or("the file is incomplete"));
                      });
}
}  // namespace

bool ExpansionFileRepair::ShowUnrepairable(const std::string& detail) {
  LoadingUILogic* screen = LoadingUILogic::Instance();
  if (screen == nullptr) {
    engine::log::Error("SDK_HasObbFile: there is no loading screen to ask on");
    return false;
  }
  screen->OKBox(Localized(kRepairFailedKey, {detail}), [] { ClientApp::Quit(); });
  return true;
}

bool ExpansionFileRepair::Offer(SDKComponent& sdk, const std::string& answer) {
  const AnswerFields fields(answer);
  if (fields.size() < 3 || fields.First().empty()) {
    sdk.engine().log().Error("SDK_HasObbFile: the answer has no download URL and save path");
    return false;
  }
  LoadingUILogic* screen = LoadingUILogic::Instance();
  if (screen == nullptr) {
    sdk.engine().log().Error("SDK_HasObbFile: there is no loading screen to ask on");
    return false;
  }
  const std::string url = fields.First();
  const std::string path = *fields.Field(1) + *fields.Field(2);
  screen->YesNOBox(Localized(kRepairOfferKey),
                   [handle = engine::Handle<SDKComponent>(&sdk), url, path](bool yes) {
                     if (!yes) {
                       ClientApp::Quit();
                       return;
                     }
                     Repair(handle, url, path);
                   });
  return true;
}

void ExpansionFileRepair::ShowUnzipProgress(int percent) {
  if (LoadingUILogic* screen = LoadingUILogic::Instance(); screen != nullptr) {
    screen->SetProgress(kUnzipTitle, percent, kPercent, false);
  }
}

}  // namespace hearth
