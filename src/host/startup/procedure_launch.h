#pragma once
// The entry procedure: prepares the UI toolkit (font, scale), decides whether the loading screen
// shows byte progress, opens the loading screen, creates the UI groups, runs the platform SDK's
// start-up handshake once the loading screen exists, and hands over to the procedure of the
// resource mode.
#include <string>

#include "framework/localization/language.h"
#include "host/startup/procedure_base.h"

namespace hearth {

class ProcedureLaunch final : public ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedureLaunch"; }
  bool UseNative() const override { return true; }

  bool IsInitSDK = false;   // the handshake has been started
  bool IsInit = false;      // the handshake has answered
  bool IsSDKError = false;  // the answer was a failure

  // The font the toolkit draws with on `platform` (a platform name) in `language`.
  static std::string DefaultFontFor(const std::string& platform, framework::Language language);

  // Starts the SDK handshake; a failure shows the "initfailed" box, whose button quits.
  void InitSDK();

  void OnInit(framework::ProcedureOwner& owner) override;
  void OnEnter(framework::ProcedureOwner& owner) override;
  void OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                float realElapseSeconds) override;

 private:
  void SetDefaultFont();
  void SetContentScale();
  void SetProgressSwitch();
  void OpenLoadingScreen();
  void AddUIGroups();
  void AddEntityGroups();
  bool HandshakeDone() const;
  void HandshakeFailed();
  void ChangeToResourceProcedure(framework::ProcedureOwner& owner);

  engine::Engine* engine_ = nullptr;
  bool reported_stay_ = false;
};

}  // namespace hearth
