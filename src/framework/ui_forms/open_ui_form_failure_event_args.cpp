/*
 * Carries the request and the error text of a failed open: one call overwrites every field, the
 * other puts the defaults back.
 */
#include "framework/ui_forms/open_ui_form_failure_event_args.h"

#include <utility>

namespace hearth::framework {

OpenUIFormFailureEventArgs& OpenUIFormFailureEventArgs::Fill(
    std::int32_t serialId, std::string uiFormAssetName, std::string uiGroupName,
    bool pauseCoveredUIForm, std::string errorMessage, std::any userData) {
  SerialId = serialId;
  UIFormAssetName = std::move(uiFormAssetName);
  UIGroupName = std::move(uiGroupName);
  PauseCoveredUIForm = pauseCoveredUIForm;
  ErrorMessage = std::move(errorMessage);
  UserData = std::move(userData);
  return *this;
}

// Returns SerialId to 0, not to the -1 of a refused open, and lets go of the user data.
void OpenUIFormFailureEventArgs::Clear() {
  SerialId = 0;
  UIFormAssetName = std::string();
  UIGroupName = std::string();
  PauseCoveredUIForm = false;
  ErrorMessage = std::string();
  UserData = std::any();
}

}  // namespace hearth::framework
