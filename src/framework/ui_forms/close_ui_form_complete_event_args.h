#pragma once
// A UI form has closed and its instance is back in the pool.
// Pooled: the UI-form manager takes one from the reference pool, fills it and fires it queued.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class CloseUIFormCompleteEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<CloseUIFormCompleteEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t SerialId = 0;
  std::string UIFormAssetName;
  // The name of the group the form was in.
  std::string UIGroup;
  std::any UserData;

  CloseUIFormCompleteEventArgs& Fill(std::int32_t serialId, std::string uiFormAssetName,
                                     std::string uiGroup, std::any userData);
  void Clear() override;
};

}  // namespace hearth::framework
