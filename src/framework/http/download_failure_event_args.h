#pragma once
// A download has failed; what it received stays for the next attempt.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class DownloadFailureEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<DownloadFailureEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t SerialId{0};
  std::string DownloadPath;
  std::string DownloadUri;
  std::string ErrorMessage;
  std::any UserData;
  DownloadFailureEventArgs& Fill(std::int32_t serialId, std::string downloadPath,
                                 std::string downloadUri, std::string errorMessage,
                                 std::any userData);
  void Clear() override;
};

}  // namespace hearth::framework
