/*
 * Fills a pooled event's six fields in one chainable call and empties the held values on Clear.
 */
#include "host/app/get_or_create_window_event_args.h"

#include <utility>

namespace hearth {

GetOrCreateWindowEventArgs& GetOrCreateWindowEventArgs::Fill(std::string uiAssetName, std::string windowName, std::any window, std::int32_t serialId, std::string groupname, std::any userData) {
  UIAssetName = std::move(uiAssetName);
  WindowName = std::move(windowName);
  Window = std::move(window);
  SerialId = serialId;
  GroupName = std::move(groupname);
  UserData = std::move(userData);
  return *this;
}

// WindowName, SerialId and GroupName are not reset; they keep their values until the next Fill.
void GetOrCreateWindowEventArgs::Clear() {
  Window = std::any();
  UserData = std::any();
  UIAssetName = std::string();
}

}  // namespace hearth
