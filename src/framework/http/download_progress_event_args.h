#pragma once
// The fields and pooling of the download events that report progress (start, update, success);
// each event is its own class, with its own id, over this one shape.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>
#include <utility>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

template <class Event>
class DownloadProgressEventArgs : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<Event>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t SerialId{0};
  std::string DownloadPath;
  std::string DownloadUri;
  std::int64_t CurrentLength{0};
  std::any UserData;

  Event& Fill(std::int32_t serialId, std::string downloadPath, std::string downloadUri,
              std::int64_t currentLength, std::any userData) {
    SerialId = serialId;
    DownloadPath = std::move(downloadPath);
    DownloadUri = std::move(downloadUri);
    CurrentLength = currentLength;
    UserData = std::move(userData);
    return static_cast<Event&>(*this);
  }
  void Clear() override {
    SerialId = 0;
    DownloadPath.clear();
    DownloadUri.clear();
    CurrentLength = 0;
    UserData.reset();
  }
};

}  // namespace hearth::framework
