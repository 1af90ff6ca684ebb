/*
 * Loads the event's fields in one call and resets them for its next use; strings and user data are
 * taken by value and moved in.
 */
#include "framework/ui_forms/close_ui_form_complete_event_args.h"

#include <utility>

namespace hearth::framework {

CloseUIFormCompleteEventArgs& CloseUIFormCompleteEventArgs::Fill(std::int32_t serialId,
                                                                 std::string uiFormAssetName,
                                                                 std::string uiGroup,
                                                                 std::any userData) {
  SerialId = serialId;
  UIFormAssetName = std::move(uiFormAssetName);
  UIGroup = std::move(uiGroup);
  UserData = std::move(userData);
  return *this;
}

// Assigning an empty any destroys the caller's data now, so an idle pooled event does not keep it
// alive.
void CloseUIFormCompleteEventArgs::Clear() {
  SerialId = 0;
  UIFormAssetName = std::string();
  UIGroup = std::string();
  UserData = std::any();
}

}  // namespace hearth::framework
