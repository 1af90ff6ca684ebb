#pragma once
// A web request has failed (network, timeout or HTTP status 400 and up).
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class WebRequestFailureEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<WebRequestFailureEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t SerialId{0};
  std::string WebRequestUri;
  std::string ErrorMessage;
  std::any UserData;
  WebRequestFailureEventArgs& Fill(std::int32_t serialId, std::string webRequestUri,
                                   std::string errorMessage, std::any userData);
  void Clear() override;
};

}  // namespace hearth::framework
