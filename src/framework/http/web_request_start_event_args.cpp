#include "framework/http/web_request_start_event_args.h"

#include <utility>

namespace hearth::framework {

WebRequestStartEventArgs& WebRequestStartEventArgs::Fill(std::int32_t serialId,
                                                         std::string webRequestUri,
                                                         std::any userData) {
  SerialId = serialId;
  WebRequestUri = std::move(webRequestUri);
  UserData = std::move(userData);
  return *this;
}

void WebRequestStartEventArgs::Clear() {
  SerialId = 0;
  WebRequestUri = std::string();
  UserData = std::any();
}

}  // namespace hearth::framework
