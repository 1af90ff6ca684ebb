#pragma once
// A window has closed.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth {

class CloseUIFormEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<CloseUIFormEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t SerialId{0};
  std::string GroupName;
  std::string UIAssetName;
  std::any UserData;

  CloseUIFormEventArgs& Fill(std::string uiAssetName, std::int32_t serialId, std::string groupname, std::any userData);
  void Clear() override;
};

}  // namespace hearth
