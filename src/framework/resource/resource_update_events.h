#pragma once
// The resource updater's events, one per pack: it arrived, was verified and moved into place;
// or one attempt failed. While RetryCount is below TotalRetryCount the resource manager tries
// again; at TotalRetryCount the failure is final.
#include <cstdint>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth::framework {

class ResourceUpdateSuccessEventArgs final : public EventArgs<ResourceUpdateSuccessEventArgs> {
 public:
  std::string Name;
  std::string DownloadPath;
  std::string DownloadUri;
  std::int64_t Length = 0;
  std::int64_t CompressedLength = 0;

  static auto Fields() {
    return std::tuple{Field(&Self::Name, "Name", "the pack's name"),
                      Field(&Self::DownloadPath, "DownloadPath", "where it now is"),
                      Field(&Self::DownloadUri, "DownloadUri", "where it came from"),
                      Field(&Self::Length, "Length", "its length"),
                      Field(&Self::CompressedLength, "CompressedLength", "its length as sent")};
  }
};

class ResourceUpdateFailureEventArgs final : public EventArgs<ResourceUpdateFailureEventArgs> {
 public:
  std::string Name;
  std::string DownloadUri;
  int RetryCount = 0;
  int TotalRetryCount = 0;
  std::string ErrorMessage;

  static auto Fields() {
    return std::tuple{Field(&Self::Name, "Name", "the pack's name"),
                      Field(&Self::DownloadUri, "DownloadUri", "where it comes from"),
                      Field(&Self::RetryCount, "RetryCount", "attempts failed so far"),
                      Field(&Self::TotalRetryCount, "TotalRetryCount", "attempts allowed"),
                      Field(&Self::ErrorMessage, "ErrorMessage", "why")};
  }
};

}  // namespace hearth::framework
