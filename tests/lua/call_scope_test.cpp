/*
 * Tests a scope that pushes one error handler onto the Lua stack and then makes many protected
 * calls under it. The tests watch the stack height: one slot above base_top while the scope lives,
 * even after failed calls, and back to base_top once it ends.
 */
#include "lua/call_scope.h"

#include <gmock/gmock.h>

#include "lua_test.h"

namespace hearth::lua {
namespace {

using ::testing::HasSubstr;

using LuaCallScopeTest = LuaTest;

TEST_F(LuaCallScopeTest, CallsManyFunctionsUnderOneHandler) {
  Exec("total = 0 add = function(n) total = total + n end square = function(n) return n * n end");
  auto add = state.GetGlobal<Function<void(int)>>("add");
  auto square = state.GetGlobal<Ref>("square");
  {
    CallScope scope(state);
    for (int i = 1; i <= 100; ++i) scope.Call(add, i);
    EXPECT_EQ(scope.Call<int>(square, 12), 144);
    EXPECT_EQ(lua_gettop(state.get()), base_top + 1);  // only the handler
  }
  EXPECT_EQ(lua_gettop(state.get()), base_top);
  // 1 + 2 + ... + 100 = 5050, so no call was lost.
  EXPECT_EQ(state.GetGlobal<int>("total"), 5050);
}

TEST_F(LuaCallScopeTest, ErrorsCarryTracebackAndLeaveTheScopeUsable) {
  auto fails = Eval<Function<void(int)>>("return function(n)\n  error('fail ' .. n)\nend");
  auto works = Eval<Function<int()>>("return function() return 1 end");
  CallScope scope(state);
  try {
    scope.Call(fails, 2);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "test:2: fail 2");
    EXPECT_THAT(e.traceback(), HasSubstr("test:2: in function"));
  }
  // The call itself succeeds; the table it returns cannot become an int, and that raises Error
  // too.
  EXPECT_THROW(scope.Call<int>(Eval<Ref>("return function() return {} end")), Error);
  EXPECT_EQ(scope.Call<int>(works), 1);
  EXPECT_EQ(lua_gettop(state.get()), base_top + 1);
}

TEST_F(LuaCallScopeTest, RefusesFunctionsOfOtherOrClosedStates) {
  Function<void()> foreign;
  {
    State other;
    foreign = other.Run<Function<void()>>("return function() end", "=o");
    CallScope scope(state);
    EXPECT_THROW(scope.Call(foreign), Error);
  }
  CallScope scope(state);
  // other is gone by now, yet foreign still exists and has to be refused by the scope, as does an
  // empty Function.
  EXPECT_THROW(scope.Call(foreign), Error);
  EXPECT_THROW(scope.Call(Function<void()>()), Error);
}

}  // namespace
}  // namespace hearth::lua
