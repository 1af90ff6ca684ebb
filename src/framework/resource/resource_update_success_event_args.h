#pragma once
// One pack of a resource update arrived, was verified and moved into place.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class ResourceUpdateSuccessEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<ResourceUpdateSuccessEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::string Name;
  std::string DownloadPath;
  std::string DownloadUri;
  std::int64_t Length = 0;
  std::int64_t CompressedLength = 0;

  ResourceUpdateSuccessEventArgs& Fill(std::string name, std::string downloadPath,
                                       std::string downloadUri, std::int64_t length,
                                       std::int64_t compressedLength);
  void Clear() override;
};

}  // namespace hearth::framework
