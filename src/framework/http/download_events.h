#pragma once
// The download manager's events: start, update and success report progress; failure says why.
// Each is its own class, with its own id.
#include <any>
#include <cstdint>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth::framework {

// The fields every download event has, around those of its own.
template <class Event>
class DownloadEventArgs : public EventArgs<Event> {
 public:
  std::int32_t SerialId{0};
  std::string DownloadPath;
  std::string DownloadUri;
  std::any UserData;

  // The shared fields with an event's own ones in their place.
  template <class... Own>
  static auto FieldsAround(Own... own) {
    return std::tuple{
        EventArgs<Event>::Field(&Event::SerialId, "SerialId", "the download's serial id"),
        EventArgs<Event>::Field(&Event::DownloadPath, "DownloadPath", "the file it downloads to"),
        EventArgs<Event>::Field(&Event::DownloadUri, "DownloadUri",
                                "the address it downloads from"),
        own...,
        EventArgs<Event>::Field(&Event::UserData, "UserData", "the value given with the download")};
  }
};

// The start, update and success events: one shape, each its own class.
template <class Event>
class DownloadProgressEventArgs : public DownloadEventArgs<Event> {
 public:
  std::int64_t CurrentLength{0};

  static auto Fields() {
    return DownloadEventArgs<Event>::FieldsAround(
        EventArgs<Event>::Field(&Event::CurrentLength, "CurrentLength", "bytes held so far"));
  }
};

// A download has started (CurrentLength: bytes already held from an earlier run).
class DownloadStartEventArgs final : public DownloadProgressEventArgs<DownloadStartEventArgs> {};

// A download has received more bytes (at most once per frame).
class DownloadUpdateEventArgs final : public DownloadProgressEventArgs<DownloadUpdateEventArgs> {};

// A download is complete and moved to its path.
class DownloadSuccessEventArgs final : public DownloadProgressEventArgs<DownloadSuccessEventArgs> {
};

// A download has failed; what it received stays for the next attempt.
class DownloadFailureEventArgs final : public DownloadEventArgs<DownloadFailureEventArgs> {
 public:
  std::string ErrorMessage;

  static auto Fields() { return FieldsAround(Field(&Self::ErrorMessage, "ErrorMessage", "why")); }
};

}  // namespace hearth::framework
