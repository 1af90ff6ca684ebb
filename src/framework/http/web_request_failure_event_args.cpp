#include "framework/http/web_request_failure_event_args.h"

#include <utility>

namespace hearth::framework {

WebRequestFailureEventArgs& WebRequestFailureEventArgs::Fill(std::int32_t serialId,
                                                             std::string webRequestUri,
                                                             std::string errorMessage,
                                                             std::any userData) {
  SerialId = serialId;
  WebRequestUri = std::move(webRequestUri);
  ErrorMessage = std::move(errorMessage);
  UserData = std::move(userData);
  return *this;
}

void WebRequestFailureEventArgs::Clear() {
  SerialId = 0;
  WebRequestUri = std::string();
  ErrorMessage = std::string();
  UserData = std::any();
}

}  // namespace hearth::framework
