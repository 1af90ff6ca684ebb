#pragma once
// A download is complete and moved to its path.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>

#include "framework/game_event_args.h"

namespace hearth::framework {

class DownloadSuccessEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<DownloadSuccessEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t SerialId{0};
  std::string DownloadPath;
  std::string DownloadUri;
  std::int64_t CurrentLength{0};
  std::any UserData;
  DownloadSuccessEventArgs& Fill(std::int32_t serialId, std::string downloadPath,
                                 std::string downloadUri, std::int64_t currentLength,
                                 std::any userData);
  void Clear() override;
};

}  // namespace hearth::framework
