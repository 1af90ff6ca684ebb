#pragma once
// A script-level event; scripts choose the id and carry any value.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>

#include "framework/core/game_event_args.h"

namespace hearth {

class LuaEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<LuaEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t LuaEventID{0};
  std::any UserData;

  LuaEventArgs& Fill(std::int32_t luaEventid, std::any userData);
  void Clear() override;
};

}  // namespace hearth
