#pragma once
// One attempt at a pack of a resource update failed. While RetryCount is below TotalRetryCount
// the resource manager tries again; at TotalRetryCount the failure is final.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class ResourceUpdateFailureEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<ResourceUpdateFailureEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::string Name;
  std::string DownloadUri;
  int RetryCount = 0;
  int TotalRetryCount = 0;
  std::string ErrorMessage;

  ResourceUpdateFailureEventArgs& Fill(std::string name, std::string downloadUri, int retryCount,
                                       int totalRetryCount, std::string errorMessage);
  void Clear() override;
};

}  // namespace hearth::framework
