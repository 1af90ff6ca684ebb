#pragma once
// Lets a Lua table stand in for a C++ interface: each member of the C++ adapter calls the
// table's function of the same name as a method (the table first, then the member's
// arguments). A missing function raises "no such function <member>"; a Lua error inside it
// reaches the caller as Error.
//
//   class LuaTweenListener : public TweenListener {
//    public:
//     explicit LuaTweenListener(lua::Table table) : lua_(std::move(table)) {}
//     void OnTweenStart(Tweener* tweener) override { lua_.Call("OnTweenStart", tweener); }
//    private:
//     lua::TableAdapter lua_;
//   };
#include <utility>

#include "lua/call.h"
#include "lua/error.h"
#include "lua/table.h"

namespace hearth::lua {

class TableAdapter {
 public:
  explicit TableAdapter(Table table) : table_(std::move(table)) {}

  template <class R = void, class... A>
  R Call(const char* member, A&&... args) const {
    lua_State* L = table_.ref().Lock();
    StackRestore restore(L);
    constexpr int kArgs = static_cast<int>(sizeof...(A)) + 1;
    const detail::CallSlots slots = detail::PrepareCall(L, kArgs, restore.top());
    PushMember(L, member);
    table_.Push(L);
    (detail::PushArgument(L, std::forward<A>(args)), ...);
    detail::ProtectedCall(L, kArgs, detail::kResultCount<R>, slots.handler);
    return detail::TakeResults<R>(L, slots.function);
  }

  // Whether the table has a function under `member`.
  bool Has(const char* member) const;
  const Table& table() const { return table_; }

 private:
  // Pushes table[member] (through __index), or throws Error "no such function <member>".
  void PushMember(lua_State* L, const char* member) const;

  Table table_;
};

}  // namespace hearth::lua

#include "lua/stack.h"
