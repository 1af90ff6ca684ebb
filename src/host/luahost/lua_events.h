#pragma once
// The Lua host's events: a script-level event (LuaEventArgs, which the Lua component fires for
// the scripts), and the scripts' reports of their initialisation and script loading. Only
// LuaEventArgs clears its fields; the reports keep theirs until the next Fill.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <tuple>

#include "framework/core/event_args.h"
#include "host/app/app_events.h"

namespace hearth {

// A script-level event; scripts choose the id and carry any value.
class LuaEventArgs final : public framework::EventArgs<LuaEventArgs> {
 public:
  std::int32_t LuaEventID{0};
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::LuaEventID, "LuaEventID", "the script's event id (-1 after Clear)")
            .ClearedTo(-1),
        Field(&Self::UserData, "UserData", "any value carried to the subscribers")};
  }
};

// Scripts announce that their initialisation is complete.
class LuaInitCompleteEventArgs final : public framework::EventArgs<LuaInitCompleteEventArgs> {};

// Scripts report initialisation progress.
class LuaInitProgressEventArgs final : public framework::EventArgs<LuaInitProgressEventArgs> {
 public:
  std::int32_t Progress{0};

  static auto Fields() {
    return std::tuple{Field(&Self::Progress, "Progress", "the progress reached").Kept()};
  }
};

// Scripts report one more script loaded.
class LuaLoadScriptsCompleteEventArgs final
    : public framework::EventArgs<LuaLoadScriptsCompleteEventArgs> {
 public:
  std::int32_t Progress{0};
  std::int32_t MaxProgress{0};

  static auto Fields() {
    return std::tuple{Field(&Self::Progress, "Progress", "scripts loaded so far").Kept(),
                      Field(&Self::MaxProgress, "MaxProgress", "scripts to load").Kept()};
  }
};

// Scripts report every script loaded.
class LuaLoadScriptsAllCompleteEventArgs final
    : public AllCompleteEventArgs<LuaLoadScriptsAllCompleteEventArgs> {};

}  // namespace hearth
