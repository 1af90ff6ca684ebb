#pragma once
// Any Lua value held from C++ (a reference plus its type), so host code can keep script data
// (for example inside std::any) and push it back unchanged.
#include <string>

#include "lua/fwd.h"
#include "lua/lua_api.h"
#include "lua/ref.h"

namespace hearth::lua {

class Value {
 public:
  Value() = default;  // nil
  explicit Value(Ref ref);
  static Value FromStack(lua_State* L, int index);

  int type() const { return type_; }
  bool IsNil() const { return type_ == LUA_TNIL || type_ == LUA_TNONE; }
  const char* TypeName() const;
  const Ref& ref() const { return ref_; }
  void Push(lua_State* L) const { ref_.Push(L); }

  // The value as T; throws Error when it does not convert.
  template <class T>
  T As() const;
  // Whether As<T>() would succeed.
  template <class T>
  bool Is() const;

  // Raw equality (the same table, function or userdata; equal strings, numbers, booleans).
  bool operator==(const Value& other) const {
    if (IsNil() || other.IsNil()) return IsNil() && other.IsNil();
    return ref_ == other.ref_;
  }

 private:
  Ref ref_;
  int type_ = LUA_TNIL;
};

namespace detail {
[[noreturn]] void ThrowNoState();
}

template <class T>
T Value::As() const {
  lua_State* L = ref_.state();
  if (L == nullptr) {
    if (IsNil()) {
      if constexpr (requires { Stack<T>::kNilDefault; }) return T{};
    }
    detail::ThrowNoState();
  }
  StackRestore restore(L);
  Push(L);
  return detail::TakeValue<T>(L, lua_gettop(L));
}

template <class T>
bool Value::Is() const {
  lua_State* L = ref_.state();
  if (L == nullptr) return IsNil() && requires {
      Stack<T>::kNilDefault;
    };
  StackRestore restore(L);
  Push(L);
  return Stack<T>::Score(L, lua_gettop(L)) > 0;
}

}  // namespace hearth::lua
