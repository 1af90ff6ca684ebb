#pragma once
// The download manager's events: start, update and success report progress over one field
// list; failure says why. Each is its own class, with its own id.
#include <any>
#include <cstdint>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth::framework {

template <class Event>
class DownloadProgressEventArgs : public EventArgs<Event> {
 public:
  std::int32_t SerialId{0};
  std::string DownloadPath;
  std::string DownloadUri;
  std::int64_t CurrentLength{0};
  std::any UserData;

  static auto Fields() {
    using Base = EventArgs<Event>;
    return std::tuple{
        Base::Field(&Event::SerialId, "SerialId", "the download's serial id"),
        Base::Field(&Event::DownloadPath, "DownloadPath", "the file it downloads to"),
        Base::Field(&Event::DownloadUri, "DownloadUri", "the address it downloads from"),
        Base::Field(&Event::CurrentLength, "CurrentLength", "bytes held so far"),
        Base::Field(&Event::UserData, "UserData", "the value given with the download")};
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
class DownloadFailureEventArgs final : public EventArgs<DownloadFailureEventArgs> {
 public:
  std::int32_t SerialId{0};
  std::string DownloadPath;
  std::string DownloadUri;
  std::string ErrorMessage;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SerialId, "SerialId", "the download's serial id"),
                      Field(&Self::DownloadPath, "DownloadPath", "the file it downloads to"),
                      Field(&Self::DownloadUri, "DownloadUri", "the address it downloads from"),
                      Field(&Self::ErrorMessage, "ErrorMessage", "why"),
                      Field(&Self::UserData, "UserData", "the value given with the download")};
  }
};

}  // namespace hearth::framework
