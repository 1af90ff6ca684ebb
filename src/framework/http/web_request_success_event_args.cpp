#include "framework/http/web_request_success_event_args.h"

#include <utility>

namespace hearth::framework {

WebRequestSuccessEventArgs& WebRequestSuccessEventArgs::Fill(std::int32_t serialId,
                                                             std::string webRequestUri,
                                                             engine::Bytes webResponseBytes,
                                                             std::any userData) {
  SerialId = serialId;
  WebRequestUri = std::move(webRequestUri);
  WebResponseBytes = std::move(webResponseBytes);
  UserData = std::move(userData);
  return *this;
}

void WebRequestSuccessEventArgs::Clear() {
  SerialId = 0;
  WebRequestUri = std::string();
  WebResponseBytes = engine::Bytes();
  UserData = std::any();
}

}  // namespace hearth::framework
