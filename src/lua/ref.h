#pragma once
// A registry reference to one Lua value. Copying takes a second reference, dropping releases it.
// Every reference shares the state's liveness core, so one that outlives its state is inert:
// pushing gives nil, calling throws, releasing does nothing.
#include <memory>

#include "lua/fwd.h"
#include "lua/lua_api.h"

namespace hearth::lua {

class ScriptErrors;

namespace detail {
// Liveness of one state, shared by the state and every reference into it.
struct Core {
  lua_State* L = nullptr;          // the main thread; null once the state is closed
  ScriptErrors* errors = nullptr;  // where errors of its scripts are reported; may be null
};
}  // namespace detail

class Ref {
 public:
  Ref() = default;
  // A reference to the value at `index` on L's stack (L may be any thread of the state).
  Ref(std::shared_ptr<detail::Core> core, lua_State* L, int index);
  static Ref FromStack(lua_State* L, int index);
  Ref(const Ref& other);
  Ref& operator=(const Ref& other);
  Ref(Ref&& other) noexcept;
  Ref& operator=(Ref&& other) noexcept;
  ~Ref() { Release(); }

  // True when it refers to a value (nil included) of a state that is still open.
  bool valid() const { return ref_ != LUA_NOREF && core_ && core_->L != nullptr; }
  explicit operator bool() const { return valid(); }
  // The state's main thread, or null once it is closed.
  lua_State* state() const { return core_ ? core_->L : nullptr; }
  // The state's main thread; throws Error when the reference is empty or the state closed.
  lua_State* Lock() const {
    lua_State* L = state();
    if (L == nullptr || ref_ == LUA_NOREF) ThrowDead();
    return L;
  }
  const std::shared_ptr<detail::Core>& core() const { return core_; }
  // The registry slot (LUA_NOREF when empty).
  int id() const { return ref_; }

  // Pushes the value onto L (nil when empty or closed).
  void Push(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, valid() ? ref_ : LUA_REFNIL); }
  // LUA_TNIL, LUA_TTABLE, ...; LUA_TNONE when empty or closed.
  int type() const;
  void Reset() {
    Release();
    core_.reset();
    ref_ = LUA_NOREF;
  }
  // Raw equality of the referenced values.
  bool operator==(const Ref& other) const;

  // Calls the referenced value with typed arguments; R is void, one type or a std::tuple.
  // A Lua error becomes Error with its message and traceback.
  template <class R = void, class... A>
  R Call(A&&... args) const;

 private:
  void Release() {
    if (ref_ >= 0 && core_ && core_->L != nullptr) luaL_unref(core_->L, LUA_REGISTRYINDEX, ref_);
  }
  [[noreturn]] void ThrowDead() const;

  std::shared_ptr<detail::Core> core_;
  int ref_ = LUA_NOREF;
};

}  // namespace hearth::lua

#include "lua/call.h"

namespace hearth::lua {

template <class R, class... A>
R Ref::Call(A&&... args) const {
  constexpr int kArgs = static_cast<int>(sizeof...(A));
  lua_State* L = Lock();
  if constexpr (detail::kLeanCall<R, A...>) {
    if (detail::HandlerOnTop(L)) [[likely]] {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
      (detail::PushArgument(L, std::forward<A>(args)), ...);
      const int status = lua_pcall(L, kArgs, 0, -(kArgs + 2));
      if (status != LUA_OK) [[unlikely]] {
        detail::ThrowCallErrorAndPop(L, status);
      }
      return;
    }
  }
  StackRestore restore(L);
  const detail::CallSlots slots = detail::PrepareCall(L, kArgs, restore.top());
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  (detail::PushArgument(L, std::forward<A>(args)), ...);
  detail::ProtectedCall(L, kArgs, detail::kResultCount<R>, slots.handler);
  return detail::TakeResults<R>(L, slots.function);
}

}  // namespace hearth::lua
