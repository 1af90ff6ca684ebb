/*
 * Loads a closed window's details into a pooled event object, moving the strings and user data in.
 */
#include "host/app/close_ui_form_event_args.h"

#include <utility>

namespace hearth {

CloseUIFormEventArgs& CloseUIFormEventArgs::Fill(std::string uiAssetName, std::int32_t serialId, std::string groupname, std::any userData) {
  UIAssetName = std::move(uiAssetName);
  SerialId = serialId;
  GroupName = std::move(groupname);
  UserData = std::move(userData);
  return *this;
}

void CloseUIFormEventArgs::Clear() {
  UIAssetName = std::string();
  // Releases whatever the value kept alive while the object waits in the pool.
  UserData = std::any();
}

}  // namespace hearth
