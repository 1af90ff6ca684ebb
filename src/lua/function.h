#pragma once
// A Lua function held as a host callback of a fixed signature. It keeps one registry
// reference, released when the last copy is dropped; two callbacks made from the same Lua
// function compare equal (for subscribing and unsubscribing script handlers). Calling needs the
// conversions of lua/stack.h (or lua/lua_bridge.h) in the file.
#include <utility>

#include "lua/fwd.h"
#include "lua/ref.h"

namespace hearth::lua {

template <class R, class... A>
class Function<R(A...)> {
 public:
  Function() = default;
  explicit Function(Ref ref) : ref_(std::move(ref)) {}
  static Function FromStack(lua_State* L, int index) { return Function(Ref::FromStack(L, index)); }

  R operator()(A... args) const { return ref_.Call<R>(std::forward<A>(args)...); }

  // False when empty, nil, or the state is closed.
  explicit operator bool() const { return ref_.valid() && ref_.type() != LUA_TNIL; }
  bool operator==(const Function& other) const { return ref_ == other.ref_; }
  const Ref& ref() const { return ref_; }
  void Push(lua_State* L) const { ref_.Push(L); }

 private:
  Ref ref_;
};

}  // namespace hearth::lua
