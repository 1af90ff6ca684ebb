#pragma once
// Calls a run of Lua functions from C++ under one message handler, pushed once for the whole
// run: the per-frame loops over many callbacks (every entity's OnUpdate, due timers). Each call
// then costs what a bare lua_rawgeti + lua_pcall costs, and still reports errors as Error with
// the traceback.
//
//   lua::CallScope scope(state);
//   for (auto& entity : entities) scope.Call(entity.luaOnUpdate, dt);
#include <utility>

#include "lua/call.h"
#include "lua/function.h"
#include "lua/lua_api.h"
#include "lua/ref.h"

namespace hearth::lua {

class CallScope {
 public:
  // Calls with more arguments than this check the stack themselves.
  static constexpr int kReservedArguments = 16;

  explicit CallScope(const State& state);
  ~CallScope() { lua_settop(L_, handler_ - 1); }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  template <class R = void, class... A>
  R Call(const Ref& function, A&&... args) {
    constexpr int kCount = static_cast<int>(sizeof...(A));
    if (function.state() != L_ || function.id() == LUA_NOREF) Unusable(function);
    if constexpr (kCount > kReservedArguments) {
      if (!lua_checkstack(L_, kCount + 1)) detail::ThrowStackOverflow();
    }
    lua_rawgeti(L_, LUA_REGISTRYINDEX, function.id());
    try {
      (detail::PushArgument(L_, std::forward<A>(args)), ...);
    } catch (...) {
      lua_settop(L_, handler_);
      throw;
    }
    const int status = lua_pcall(L_, kCount, detail::kResultCount<R>, handler_);
    if (status != LUA_OK) Fail(status);
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      return Results<R>();
    }
  }
  template <class R = void, class Sig, class... A>
  R Call(const Function<Sig>& function, A&&... args) {
    return Call<R>(function.ref(), std::forward<A>(args)...);
  }

 private:
  template <class R>
  R Results() {
    try {
      R results = detail::TakeResults<R>(L_, handler_ + 1);
      lua_settop(L_, handler_);
      return results;
    } catch (...) {
      lua_settop(L_, handler_);
      throw;
    }
  }
  [[noreturn]] void Fail(int status);
  [[noreturn]] void Unusable(const Ref& function) const;

  lua_State* L_;
  int handler_;
};

}  // namespace hearth::lua

#include "lua/stack.h"
