#include "lua/value.h"

#include "lua/error.h"
#include "lua/registry.h"

namespace hearth::lua {

Value::Value(Ref ref) : ref_(std::move(ref)), type_(ref_.type()) {
  if (type_ == LUA_TNONE) type_ = LUA_TNIL;
}

Value Value::FromStack(lua_State* L, int index) {
  Value value;
  value.type_ = lua_type(L, index);
  if (value.type_ == LUA_TNONE) value.type_ = LUA_TNIL;
  value.ref_ = Ref(detail::Registry::Of(L).core(), L, index);
  return value;
}

const char* Value::TypeName() const {
  static const char* const kNames[] = {"nil",   "boolean",  "userdata", "number", "string",
                                       "table", "function", "userdata", "thread"};
  return type_ >= 0 && type_ < 9 ? kNames[type_] : "nil";
}

namespace detail {
void ThrowNoState() {
  throw Error("the value belongs to no open Lua state");
}
}  // namespace detail

}  // namespace hearth::lua
