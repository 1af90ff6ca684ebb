#pragma once
// A Lua table held from C++: typed reads and writes by key, metatables, raw access. Reads and
// writes that may run metamethods do so under protection, so a failing __index becomes Error.
// Reading and writing need the conversions of lua/stack.h (or lua/lua_bridge.h) in the file.
#include <cstddef>
#include <optional>

#include "lua/call.h"
#include "lua/function.h"
#include "lua/fwd.h"
#include "lua/lua_api.h"
#include "lua/ref.h"
#include "lua/value.h"

namespace hearth::lua {

class Table {
 public:
  Table() = default;  // refers to nothing
  // `ref` must refer to a table.
  explicit Table(Ref ref) : ref_(std::move(ref)) {}
  static Table New(lua_State* L);
  static Table FromStack(lua_State* L, int index) { return Table(Ref::FromStack(L, index)); }

  bool valid() const { return ref_.valid(); }
  explicit operator bool() const { return valid(); }
  const Ref& ref() const { return ref_; }
  void Push(lua_State* L) const { ref_.Push(L); }

  // table[key], honouring __index.
  template <class V = Value, class K>
  V Get(const K& key) const;
  template <class V = Value, class K>
  V RawGet(const K& key) const;
  // table[key] = value, honouring __newindex.
  template <class K, class V>
  void Set(const K& key, V&& value) const;
  template <class K, class V>
  void RawSet(const K& key, V&& value) const;
  // table[key] (through __index) as a callback when it is a function; nothing otherwise.
  template <class Sig, class K>
  std::optional<Function<Sig>> GetFunction(const K& key) const;

  // An empty Table removes the metatable.
  void SetMetatable(const Table& metatable) const;
  // The metatable, or an empty Table.
  Table GetMetatable() const;
  // The raw length (#t without __len).
  std::size_t Length() const;

  bool operator==(const Table& other) const { return ref_ == other.ref_; }

 private:
  Ref ref_;
};

namespace detail {
// With [table, key] on top: replaces both with table[key] (metamethods run protected).
void GetProtected(lua_State* L);
// With [table, key, value] on top: performs table[key] = value and pops all three.
void SetProtected(lua_State* L);
}  // namespace detail

template <class V, class K>
V Table::Get(const K& key) const {
  lua_State* L = ref_.Lock();
  StackRestore restore(L);
  Push(L);
  detail::PushArgument(L, key);
  detail::GetProtected(L);
  return detail::TakeValue<V>(L, lua_gettop(L));
}

template <class V, class K>
V Table::RawGet(const K& key) const {
  lua_State* L = ref_.Lock();
  StackRestore restore(L);
  Push(L);
  detail::PushArgument(L, key);
  lua_rawget(L, -2);
  return detail::TakeValue<V>(L, lua_gettop(L));
}

template <class K, class V>
void Table::Set(const K& key, V&& value) const {
  lua_State* L = ref_.Lock();
  StackRestore restore(L);
  Push(L);
  detail::PushArgument(L, key);
  detail::PushArgument(L, std::forward<V>(value));
  detail::SetProtected(L);
}

template <class Sig, class K>
std::optional<Function<Sig>> Table::GetFunction(const K& key) const {
  Value value = Get<Value>(key);
  if (value.type() != LUA_TFUNCTION) return std::nullopt;
  return Function<Sig>(value.ref());
}

template <class K, class V>
void Table::RawSet(const K& key, V&& value) const {
  lua_State* L = ref_.Lock();
  StackRestore restore(L);
  Push(L);
  detail::PushArgument(L, key);
  detail::PushArgument(L, std::forward<V>(value));
  lua_rawset(L, -3);
}

}  // namespace hearth::lua
