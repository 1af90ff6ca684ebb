/*
 * Holds the parts of the stack conversions that need not be templates: the errors for values that
 * cannot be passed, the test for callable values, and the push of a std::any. That push tries a
 * fixed list of held types, then the registered pushers, and ends with nil.
 */
#include "lua/stack.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>

#include "lua/any_pusher.h"

namespace hearth::lua {

namespace detail {
namespace {
// Falls back to the raw name when demangling fails. The buffer comes from malloc, so it is copied
// into the string first and then freed; freeing null does nothing.
std::string Demangled(const char* name) {
  int status = 0;
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && text != nullptr ? text : name;
  std::free(text);
  return result;
}

}  // namespace

void ThrowNotShared(const char* class_name) {
  throw std::runtime_error(
      fmt::format("cannot pass this {} to Lua: it has no shared owner and no copy", class_name));
}

void ThrowNoConversion(const char* type_name) {
  throw std::runtime_error(
      fmt::format("cannot pass a value of type {} to Lua", Demangled(type_name)));
}

// luaL_getmetafield pushes nothing when the field is absent, so a value is popped just on the path
// that found one. The stack depth is the same on every return.
bool IsCallable(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TFUNCTION) return true;
  const int type = luaL_getmetafield(L, index, "__call");
  if (type == LUA_TNIL) return false;
  lua_pop(L, 1);
  return true;
}
}  // namespace detail

// any_cast matches the exact held type without conversions. That is why std::int64_t and long long
// are both tried: they can be distinct types of the same size.
void Stack<std::any>::Push(lua_State* L, const std::any& value) {
  if (!value.has_value()) return lua_pushnil(L);
  if (const auto* v = std::any_cast<Value>(&value)) return v->Push(L);
  if (const auto* v = std::any_cast<Ref>(&value)) return v->Push(L);
  if (const auto* v = std::any_cast<Table>(&value)) return v->Push(L);
  if (const auto* v = std::any_cast<bool>(&value)) return lua_pushboolean(L, *v);
  if (const auto* v = std::any_cast<int>(&value)) return lua_pushinteger(L, *v);
  if (const auto* v = std::any_cast<std::int64_t>(&value)) return lua_pushinteger(L, *v);
  if (const auto* v = std::any_cast<long long>(&value)) return lua_pushinteger(L, *v);
  if (const auto* v = std::any_cast<float>(&value)) return lua_pushnumber(L, *v);
  if (const auto* v = std::any_cast<double>(&value)) return lua_pushnumber(L, *v);
  if (const auto* v = std::any_cast<std::string>(&value)) return Stack<std::string>::Push(L, *v);
  if (const auto* v = std::any_cast<const char*>(&value)) return Stack<const char*>::Push(L, *v);
  if (const auto* v = std::any_cast<engine::Bytes>(&value)) {
    return Stack<engine::Bytes>::Push(L, *v);
  }
  if (detail::PushRegisteredAny(L, value)) return;
  // A C++ value nobody taught us to push: the scripts see nil rather than an error.
  lua_pushnil(L);
}

}  // namespace hearth::lua
