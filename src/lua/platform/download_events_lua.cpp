#include "framework/http/download_events.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterDownloadEventArgs(lua::State& state, engine::Engine&) {
  EventArgsClass<framework::DownloadStartEventArgs>(
      state, "DownloadStartEventArgs",
      "A download has started (CurrentLength: bytes resumed from)");
  EventArgsClass<framework::DownloadUpdateEventArgs>(state, "DownloadUpdateEventArgs",
                                                     "A download has received more bytes");
  EventArgsClass<framework::DownloadSuccessEventArgs>(state, "DownloadSuccessEventArgs",
                                                      "A download is complete and in place");
  EventArgsClass<framework::DownloadFailureEventArgs>(
      state, "DownloadFailureEventArgs",
      "A download has failed; its bytes stay for the next attempt");
}

}  // namespace hearth::lua::platform
