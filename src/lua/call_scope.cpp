#include "lua/call_scope.h"

#include "lua/error.h"
#include "lua/state.h"

namespace hearth::lua {

// Plain calls made inside the scope use its handler in place (lua/call.h).
static_assert(CallScope::kReservedArguments + 3 >= detail::kHandlerHeadroom);

CallScope::CallScope(const State& state) : L_(state.get()) {
  if (!lua_checkstack(L_, kReservedArguments + 4)) detail::ThrowStackOverflow();
  lua_pushcfunction(L_, &detail::MessageHandler);
  handler_ = lua_gettop(L_);
}

void CallScope::Fail(int status) {
  try {
    detail::ThrowCallError(L_, status);
  } catch (...) {
    lua_settop(L_, handler_);
    throw;
  }
}

void CallScope::Unusable(const Ref& function) const {
  function.Lock();  // throws for an empty reference or a closed state
  throw Error("the function belongs to another Lua state");
}

}  // namespace hearth::lua
