#pragma once
// An object lent to a script for the length of one call (event arguments during a dispatch): it is
// pushed without ownership, and afterwards its userdata counts as destroyed, so a script that kept
// it gets an error on use instead of reading an object the pool has reused or freed.
#include "lua/box.h"
#include "lua/stack.h"
#include "lua/value.h"

namespace hearth::lua::platform {

// Marks a borrowed box as destroyed; boxes of other kinds (owned by Lua) are left alone.
void EndLoan(detail::Box* box);

template <class T>
class ScopedBorrow {
 public:
  ScopedBorrow(lua_State* L, T& object) {
    StackRestore restore(L);
    if (!lua_checkstack(L, 2)) detail::ThrowStackOverflow();
    Stack<Borrowed<T>>::Push(L, Borrowed<T>{&object});
    box_ = detail::ToBox(L, -1);
    value_ = Value::FromStack(L, -1);
  }
  ~ScopedBorrow() {
    if (value_.ref().valid()) EndLoan(box_);
  }
  ScopedBorrow(const ScopedBorrow&) = delete;
  ScopedBorrow& operator=(const ScopedBorrow&) = delete;

  // The object's Lua value, valid for the loan.
  const Value& value() const { return value_; }

 private:
  detail::Box* box_ = nullptr;
  Value value_;
};

}  // namespace hearth::lua::platform
