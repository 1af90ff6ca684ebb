/*
 * Carries out the shared start-up steps on top of ClientApp's components and the loading screen.
 * Each step looks up what it needs at the moment of the call and has a fallback when it is
 * missing, so procedures may call them at any stage of start-up.
 */
#include "host/startup/procedure_base.h"

#include <algorithm>

#include "engine/engine.h"
#include "framework/localization/localization_component.h"
#include "host/app/client_app.h"
#include "host/sdk/sdk_component.h"
#include "host/ui/loading_ui_logic.h"

namespace hearth {

namespace {
constexpr const char* kVersionPrefix = "ver.";
}  // namespace

std::string ProcedureBase::Localized(const std::string& key, const std::vector<std::string>& args) {
  const framework::LocalizationComponent* localization =
      ClientApp::Get<framework::LocalizationComponent>();
  return localization != nullptr ? localization->GetString(key, args) : key;
}

void ProcedureBase::QuitApplication(engine::Engine& engine, int exitCode) {
  engine.application().Quit(exitCode);
}

void ProcedureBase::ShowFailureBox(engine::Engine& engine, const std::string& text) {
  LoadingUILogic* loading = LoadingUILogic::Instance();
  // Without a screen there is no button to press, so waiting for one would leave the application
  // hanging.
  if (loading == nullptr) {
    engine.log().Error("start-up failed, and there is no loading screen to say so: {}", text);
    QuitApplication(engine, kStartupFailedExitCode);
    return;
  }
  // The button's callback keeps a reference to the engine, which must therefore outlive the box.
  loading->OKBox(text, [&engine] { QuitApplication(engine, kStartupFailedExitCode); });
}

void ProcedureBase::ShowAppVersion(const engine::Engine& engine) {
  std::string version = engine.application().version();
  // Version "1.2.3" is stored as "1_2_3" and shown as "ver.1_2_3".
  std::replace(version.begin(), version.end(), '.', '_');
  ClientApp::Version = version;
  if (LoadingUILogic* loading = LoadingUILogic::Instance(); loading != nullptr) {
    loading->SetVer(kVersionPrefix + ClientApp::Version);
  }
}

void ProcedureBase::ReportToSDK(const std::string& method, const std::vector<std::string>& args) {
  if (SDKComponent* sdk = ClientApp::Get<SDKComponent>(); sdk != nullptr) {
    // The range constructor turns each string into an SdkCallArgument, keeping their order.
    sdk->CallFunction(method, std::vector<SdkCallArgument>(args.begin(), args.end()));
  }
}

}  // namespace hearth
