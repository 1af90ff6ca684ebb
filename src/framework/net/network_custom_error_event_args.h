#pragma once
// The channel's helper reported an error of its own while decoding.
// Pooled: the channel takes one from the reference pool, fills it and fires it on the event bus.
#include <any>
#include <cstdint>
#include <memory>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class NetworkChannel;

class NetworkCustomErrorEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<NetworkCustomErrorEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  // The channel the event is about; compare it with the channel you serve.
  std::shared_ptr<NetworkChannel> Channel;
  // What the helper reported (its own kind of value).
  std::any CustomErrorData;

  NetworkCustomErrorEventArgs& Fill(std::shared_ptr<NetworkChannel> channel,
                                    std::any customErrorData);
  void Clear() override;
};

}  // namespace hearth::framework
