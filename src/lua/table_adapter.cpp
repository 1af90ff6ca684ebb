/*
 * Looks up a member through protected access and accepts it only if it is a function, so a table
 * made callable by __call does not count.
 */
#include "lua/table_adapter.h"

#include <fmt/format.h>

#include <string>

#include "lua/stack_guard.h"

namespace hearth::lua {

void TableAdapter::PushMember(lua_State* L, const char* member) const {
  table_.Push(L);
  lua_pushstring(L, member);
  detail::GetProtected(L);
  // The rejected value is still on the stack here; the StackRestore in Call drops it.
  if (lua_type(L, -1) != LUA_TFUNCTION) throw Error(fmt::format("no such function {}", member));
}

bool TableAdapter::Has(const char* member) const {
  lua_State* L = table_.ref().Lock();
  StackRestore restore(L);
  table_.Push(L);
  lua_pushstring(L, member);
  detail::GetProtected(L);
  return lua_type(L, -1) == LUA_TFUNCTION;
}

}  // namespace hearth::lua
