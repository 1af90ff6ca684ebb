#pragma once
// A web request has finished with a response of status below 400.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>

#include "engine/bytes.h"
#include "framework/core/game_event_args.h"

namespace hearth::framework {

class WebRequestSuccessEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<WebRequestSuccessEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t SerialId{0};
  std::string WebRequestUri;
  engine::Bytes WebResponseBytes;
  std::any UserData;

  // The response body, as scripts read it.
  const engine::Bytes& GetWebResponseBytes() const { return WebResponseBytes; }

  WebRequestSuccessEventArgs& Fill(std::int32_t serialId, std::string webRequestUri,
                                   engine::Bytes webResponseBytes, std::any userData);
  void Clear() override;
};

}  // namespace hearth::framework
