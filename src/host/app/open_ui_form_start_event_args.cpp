/*
 * Fills the event's three fields in one chainable call; Clear resets them all, with -1 marking the
 * serial id as unset.
 */
#include "host/app/open_ui_form_start_event_args.h"

#include <utility>

namespace hearth {

OpenUIFormStartEventArgs& OpenUIFormStartEventArgs::Fill(std::int32_t serialId, std::string uiAssetName, std::any userData) {
  SerialId = serialId;
  UIAssetName = std::move(uiAssetName);
  UserData = std::move(userData);
  return *this;
}

void OpenUIFormStartEventArgs::Clear() {
  SerialId = -1;
  UIAssetName = std::string();
  UserData = std::any();
}

}  // namespace hearth
