#pragma once
// A web request has left the queue and started.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class WebRequestStartEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<WebRequestStartEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t SerialId{0};
  std::string WebRequestUri;
  std::any UserData;
  WebRequestStartEventArgs& Fill(std::int32_t serialId, std::string webRequestUri,
                                 std::any userData);
  void Clear() override;
};

}  // namespace hearth::framework
