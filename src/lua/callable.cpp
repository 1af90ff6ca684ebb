/*
 * Runs C++ callables on behalf of Lua and turns their exceptions into Lua errors. An overload set
 * scores its options against the arguments on the stack and forwards to the winner. When a call
 * throws, CaptureException reduces the exception to a plain Failure, with some texts kept in a
 * thread-local string, and RaiseFailure raises it after the catch block has ended. Owned closures
 * take the same path through Protect, and their callable lives in a userdata held as an upvalue.
 */
#include "lua/callable.h"

#include <string>

#include "lua/argument_error.h"
#include "lua/call.h"
#include "lua/error.h"

namespace hearth::lua::detail {

namespace {
// An error text scripts see, part of the script interface; lua_pushfstring formats it.
constexpr const char* kNoOverload = "no overload of '%s' takes (%s)";
constexpr const char* kOwnedClosureName = "hearth.closure";

// The message of the failure being raised; lives outside every frame a longjmp crosses.
thread_local std::string failure_message;

// Gives "number, string" for a call with 1 and "a", and an empty string for a call with no
// arguments.
std::string ArgumentTypes(lua_State* L) {
  std::string types;
  for (int i = 1; i <= lua_gettop(L); ++i) {
    if (i > 1) types += ", ";
    types += TypeNameOf(L, i);
  }
  return types;
}

int CollectOwnedClosure(lua_State* L) {
  auto** slot = static_cast<Callable**>(lua_touserdata(L, 1));
  // Deleting a null slot is harmless, which covers a userdata that never received its callable.
  delete *slot;
  *slot = nullptr;
  return 0;
}

int CallOwnedClosure(lua_State* L) {
  auto** slot = static_cast<Callable**>(lua_touserdata(L, lua_upvalueindex(1)));
  Callable* callable = *slot;
  if (callable == nullptr) return 0;
  return Protect(L, [callable, L] { return callable->Invoke(L); });
}
}  // namespace

int OverloadSet::Invoke(lua_State* L) {
  Callable* best = nullptr;
  int best_score = 0;
  for (Callable* option : options_) {
    const int score = option->Score(L);
    // The strict comparison lets the option added first win a tie, and a score of 0 is never
    // chosen: scores 0, 2, 2 pick the second option.
    if (score > best_score) {
      best = option;
      best_score = score;
    }
  }
  if (best != nullptr) return best->Invoke(L);
  // With one candidate for this many arguments, its own message names the bad argument.
  Callable* only = nullptr;
  for (Callable* option : options_) {
    if (!option->TakesCount(lua_gettop(L))) continue;
    // A second candidate makes the choice ambiguous, so neither is run and the general message
    // below is used.
    if (only != nullptr) {
      only = nullptr;
      break;
    }
    only = option;
  }
  if (only != nullptr) return only->Invoke(L);
  lua_pushfstring(L, kNoOverload, name_.c_str(), ArgumentTypes(L).c_str());
  // Copied before the pop, since Lua may collect the string once it is off the stack.
  std::string message = lua_tostring(L, -1);
  lua_pop(L, 1);
  throw std::runtime_error(message);
}

// The best score among the options, or 0 for an empty set.
int OverloadSet::Score(lua_State* L) const {
  int best = 0;
  for (const Callable* option : options_) best = std::max(best, option->Score(L));
  return best;
}

bool OverloadSet::TakesCount(int count) const {
  for (const Callable* option : options_) {
    if (option->TakesCount(count)) return true;
  }
  return false;
}

// Rethrows to recover the type. Handlers are tried in order, so the more specific ones come first.
Failure CaptureException() noexcept {
  try {
    throw;
  } catch (const ArgumentError& e) {
    // Only the text pointer is kept, so the text must outlive the exception.
    return {e.type_error() ? FailureKind::kTypeError : FailureKind::kArgumentError, e.index(),
            e.text()};
  } catch (const Error& e) {
    failure_message = e.what();
    return {FailureKind::kRaw, 0, nullptr};
  } catch (const std::exception& e) {
    failure_message = e.what();
    return {FailureKind::kPositioned, 0, nullptr};
  } catch (...) {
    failure_message = "unknown C++ exception";
    return {FailureKind::kPositioned, 0, nullptr};
  }
}

// lua_error jumps away, so no object that needs a destructor may be alive in the frames it leaves.
int RaiseFailure(lua_State* L, const Failure& failure) {
  switch (failure.kind) {
    case FailureKind::kTypeError:
      return luaL_typeerror(L, failure.argument, failure.text);
    case FailureKind::kArgumentError:
      return luaL_argerror(L, failure.argument, failure.text);
    case FailureKind::kPositioned:
      // Like luaL_error: the position of the Lua code that called us comes first.
      luaL_where(L, 1);
      lua_pushlstring(L, failure_message.data(), failure_message.size());
      lua_concat(L, 2);
      return lua_error(L);
    case FailureKind::kRaw:
    case FailureKind::kNone:
      break;
  }
  // A Lua error that crossed C++ keeps its message (it already names its position).
  lua_pushlstring(L, failure_message.data(), failure_message.size());
  return lua_error(L);
}

void PushOwnedClosure(lua_State* L, std::unique_ptr<Callable> callable) {
  auto** slot = static_cast<Callable**>(lua_newuserdatauv(L, sizeof(Callable*), 0));
  *slot = nullptr;
  // The metatable is pushed either way, but the result is true only when it was just created, so
  // __gc is set once per Lua state.
  if (luaL_newmetatable(L, kOwnedClosureName)) {
    lua_pushcfunction(L, &CollectOwnedClosure);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  *slot = callable.release();
  // The closure takes the userdata as its upvalue, which keeps the callable alive as long as the
  // closure is reachable.
  lua_pushcclosure(L, &CallOwnedClosure, 1);
}

}  // namespace hearth::lua::detail
