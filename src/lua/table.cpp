/*
 * Gives C++ access to Lua tables so that a failing metamethod surfaces through a protected call. A
 * table without a metatable takes the direct raw route; one with a metatable goes through a small
 * C function run under protection. The metatable and length calls push the referenced table, work
 * on it and pop it again.
 */
#include "lua/table.h"

#include "lua/registry.h"

namespace hearth::lua {

namespace detail {
namespace {
int GetField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int SetField(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

bool HasMetatable(lua_State* L, int index) {
  if (!lua_getmetatable(L, index)) return false;
  lua_pop(L, 1);
  return true;
}
}  // namespace

void GetProtected(lua_State* L) {
  // Without a metatable no __index can run, so a raw read gives the same answer and spares the
  // protected call.
  if (!HasMetatable(L, -2)) {
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return;
  }
  // base is the depth below the operands: with 7 values on the stack it is 5, so the table sits at
  // 6 and the key at 7.
  const int base = lua_gettop(L) - 2;
  PrepareCall(L, 2);
  lua_pushcfunction(L, &GetField);
  lua_rotate(L, base + 1, 2);  // handler, function, table, key
  ProtectedCall(L, 2, 1, base);
  lua_remove(L, base + 1);
}

void SetProtected(lua_State* L) {
  if (!HasMetatable(L, -3)) {
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return;
  }
  const int base = lua_gettop(L) - 3;
  PrepareCall(L, 3);
  lua_pushcfunction(L, &SetField);
  lua_rotate(L, base + 1, 2);  // handler, function, table, key, value
  ProtectedCall(L, 3, 0, base);
  lua_pop(L, 1);
}
}  // namespace detail

Table Table::New(lua_State* L) {
  lua_newtable(L);
  Table table = FromStack(L, -1);
  lua_pop(L, 1);
  return table;
}

void Table::SetMetatable(const Table& metatable) const {
  lua_State* L = ref_.Lock();
  StackGuard guard(L);
  Push(L);
  if (metatable.valid()) {
    metatable.Push(L);
  } else {
    lua_pushnil(L);
  }
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

Table Table::GetMetatable() const {
  lua_State* L = ref_.Lock();
  StackGuard guard(L);
  Push(L);
  // On failure lua_getmetatable pushes nothing, so one pop is enough here, while the path below
  // has two values to drop.
  if (!lua_getmetatable(L, -1)) {
    lua_pop(L, 1);
    return Table();
  }
  Table metatable = FromStack(L, -1);
  lua_pop(L, 2);
  return metatable;
}

std::size_t Table::Length() const {
  lua_State* L = ref_.Lock();
  Push(L);
  const std::size_t length = lua_rawlen(L, -1);
  lua_pop(L, 1);
  return length;
}

}  // namespace hearth::lua
