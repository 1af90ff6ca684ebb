/*
 * Fills and resets the pooled event for a failed attempt: Fill overwrites all five fields and
 * returns the object itself so that calls can be chained, and Clear puts each field back to its
 * default, so a reused event carries nothing over from an earlier pack.
 */
#include "framework/resource/resource_update_failure_event_args.h"

#include <utility>

namespace hearth::framework {

ResourceUpdateFailureEventArgs& ResourceUpdateFailureEventArgs::Fill(std::string name,
                                                                     std::string downloadUri,
                                                                     int retryCount,
                                                                     int totalRetryCount,
                                                                     std::string errorMessage) {
  Name = std::move(name);
  DownloadUri = std::move(downloadUri);
  RetryCount = retryCount;
  TotalRetryCount = totalRetryCount;
  ErrorMessage = std::move(errorMessage);
  return *this;
}

void ResourceUpdateFailureEventArgs::Clear() {
  Name.clear();
  DownloadUri.clear();
  RetryCount = 0;
  TotalRetryCount = 0;
  ErrorMessage.clear();
}

}  // namespace hearth::framework
