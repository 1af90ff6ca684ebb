#include <string_view>

#include "framework/http/download_failure_event_args.h"
#include "framework/http/download_start_event_args.h"
#include "framework/http/download_success_event_args.h"
#include "framework/http/download_update_event_args.h"
#include "host/app/event_args_lua.h"
#include "host/services/services_lua.h"

namespace hearth {

namespace {
// The fields the start, update and success events share.
template <class T>
void ProgressEvent(lua::State& state, std::string_view name, std::string_view description) {
  EventArgsClass<T>(state, name, description)
      .Field("SerialId", &T::SerialId, "the download's serial id")
      .Field("DownloadPath", &T::DownloadPath, "the file it downloads to")
      .Field("DownloadUri", &T::DownloadUri, "the address it downloads from")
      .Field("CurrentLength", &T::CurrentLength, "bytes held so far")
      .Field("UserData", &T::UserData, "the value given with the download");
}
}  // namespace

void RegisterDownloadEventArgsScript(lua::State& state, engine::Engine&) {
  ProgressEvent<framework::DownloadStartEventArgs>(
      state, "DownloadStartEventArgs",
      "A download has started (CurrentLength: bytes resumed from)");
  ProgressEvent<framework::DownloadUpdateEventArgs>(state, "DownloadUpdateEventArgs",
                                                    "A download has received more bytes");
  ProgressEvent<framework::DownloadSuccessEventArgs>(state, "DownloadSuccessEventArgs",
                                                     "A download is complete and in place");
  using Failure = framework::DownloadFailureEventArgs;
  EventArgsClass<Failure>(state, "DownloadFailureEventArgs",
                          "A download has failed; its bytes stay for the next attempt")
      .Field("SerialId", &Failure::SerialId, "the download's serial id")
      .Field("DownloadPath", &Failure::DownloadPath, "the file it downloads to")
      .Field("DownloadUri", &Failure::DownloadUri, "the address it downloads from")
      .Field("ErrorMessage", &Failure::ErrorMessage, "why")
      .Field("UserData", &Failure::UserData, "the value given with the download");
}

}  // namespace hearth
