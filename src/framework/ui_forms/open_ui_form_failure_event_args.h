#pragma once
// A UI form could not be opened: unknown group, load failure, or a template without form logic.
// Pooled: the UI-form manager takes one from the reference pool, fills it and fires it queued.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class OpenUIFormFailureEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<OpenUIFormFailureEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  // -1 when the open was refused before a serial id was given.
  std::int32_t SerialId = 0;
  std::string UIFormAssetName;
  std::string UIGroupName;
  bool PauseCoveredUIForm = false;
  std::string ErrorMessage;
  std::any UserData;

  OpenUIFormFailureEventArgs& Fill(std::int32_t serialId, std::string uiFormAssetName,
                                   std::string uiGroupName, bool pauseCoveredUIForm,
                                   std::string errorMessage, std::any userData);
  void Clear() override;
};

}  // namespace hearth::framework
