#pragma once
// What the host requires of the game's scripts: the global functions it calls, looked up and
// called in one place. A missing or non-function global is skipped; results are ignored; an
// error raised inside the function reaches the caller as lua::Error.
#include <string_view>
#include <utility>

#include "lua/function.h"
#include "lua/state.h"
#include "lua/value.h"

namespace hearth {

class ScriptContract {
 public:
  static constexpr std::string_view kMainModule = "main";
  static constexpr std::string_view kOnGameUpdate = "OnGameUpdate";
  static constexpr std::string_view kOnApplicationFocus = "OnApplicationFocus";
  static constexpr std::string_view kOnApplicationPause = "OnApplicationPause";
  static constexpr std::string_view kOnApplicationQuit = "OnApplicationQuit";
  static constexpr std::string_view kOnLogMessageReceived = "OnLogMessageReceived";
  static constexpr std::string_view kNetMsg = "NetMsg";
  static constexpr std::string_view kSendHeartBeat = "SendHeartBeat";

  // The global as a callback when it is a function; an empty callback otherwise.
  template <class Signature>
  static lua::Function<Signature> GetFunction(const lua::State* state, std::string_view name) {
    if (state == nullptr) return {};
    lua::Value value = state->GetGlobal(name);
    if (value.type() != LUA_TFUNCTION) return {};
    return lua::Function<Signature>(value.ref());
  }

  // Calls the global when it is a function; returns whether it was called.
  template <class... A>
  static bool CallGlobal(const lua::State* state, std::string_view name, A&&... args) {
    auto function = GetFunction<void(std::decay_t<A>...)>(state, name);
    if (!function) return false;
    function(std::forward<A>(args)...);
    return true;
  }
};

}  // namespace hearth
