#include "lua/function.h"

#include <gmock/gmock.h>

#include "lua/any_pusher.h"
#include "lua_test.h"

namespace hearth::lua {
namespace {

using ::testing::HasSubstr;

class LuaFunctionTest : public LuaTest {
 protected:
  // Number of live registry references (a fresh state has a fixed baseline).
  int LiveReferences() {
    lua_State* L = state.get();
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
      if (lua_isinteger(L, -2) && lua_type(L, -1) != LUA_TNUMBER) ++count;
      lua_pop(L, 1);
    }
    return count;
  }
};

TEST_F(LuaFunctionTest, CallsWithTypedArgumentsAndResults) {
  auto add = Eval<Function<int(int, int)>>("return function(a, b) return a + b end");
  EXPECT_EQ(add(2, 3), 5);
  auto split = Eval<Function<std::tuple<std::string, double>(std::string)>>(
      "return function(s) return s .. '!', 0.5 end");
  EXPECT_EQ(split("hi"), std::make_tuple(std::string("hi!"), 0.5));
  auto nothing = Eval<Function<void()>>("return function() end");
  nothing();
  EXPECT_EQ(lua_gettop(state.get()), 0);
}

TEST_F(LuaFunctionTest, ErrorsReachCppWithTraceback) {
  auto fails = Eval<Function<void(int)>>("return function(n)\n  error('bad ' .. n)\nend");
  try {
    fails(4);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "test:2: bad 4");
    EXPECT_THAT(e.traceback(), HasSubstr("test:2: in function"));
  }
  EXPECT_EQ(lua_gettop(state.get()), 0);
}

TEST_F(LuaFunctionTest, DroppingACallbackReleasesItsReference) {
  const int before = LiveReferences();
  {
    auto callback = Eval<Function<void()>>("return function() end");
    std::function<void()> copy = callback;
    EXPECT_EQ(LiveReferences(), before + 2);
  }
  EXPECT_EQ(LiveReferences(), before);
  // The Lua function itself is collectable once no callback holds it.
  Exec("weak = setmetatable({}, {__mode = 'v'}) weak[1] = function() end");
  { auto held = Eval<Function<void()>>("return weak[1]"); }
  state.CollectGarbage();
  EXPECT_TRUE(Eval<bool>("return weak[1] == nil"));
}

TEST_F(LuaFunctionTest, CallbacksFromTheSameFunctionCompareEqual) {
  std::vector<Function<void(Value)>> handlers;
  state.SetFunction("Subscribe", [&handlers](Function<void(Value)> handler) {
    for (const auto& existing : handlers) {
      if (existing == handler) return false;
    }
    handlers.push_back(std::move(handler));
    return true;
  });
  EXPECT_TRUE(Eval<bool>("h = function(v) last = v end return Subscribe(h)"));
  EXPECT_FALSE(Eval<bool>("return Subscribe(h)"));
  EXPECT_TRUE(Eval<bool>("return Subscribe(function() end)"));
  ASSERT_EQ(handlers.size(), 2u);
  handlers[0](Eval<Value>("return {tag = 'data'}"));
  EXPECT_EQ(Eval<std::string>("return last.tag"), "data");
}

TEST_F(LuaFunctionTest, StdFunctionsTravelBothWays) {
  std::function<int(int)> kept;
  state.SetFunction("Keep", [&kept](std::function<int(int)> f) { kept = std::move(f); });
  state.SetFunction("Give", [&kept]() { return kept; });
  Exec("f = function(n) return n * 10 end Keep(f)");
  EXPECT_EQ(kept(4), 40);
  // The std::function goes back as the very same Lua function.
  EXPECT_TRUE(Eval<bool>("return rawequal(Give(), f)"));
  kept = [](int n) { return n + 1; };
  EXPECT_EQ(Eval<int>("return Give()(1)"), 2);
  Exec("Keep(nil)");
  EXPECT_FALSE(kept);
}

TEST_F(LuaFunctionTest, ValuesKeepScriptDataUnchanged) {
  std::any stored;
  state.SetFunction("Store", [&stored](std::any value) { stored = std::move(value); });
  state.SetFunction("Load", [&stored]() { return stored; });
  Exec("data = {1, 2} Store(data)");
  EXPECT_TRUE(Eval<bool>("return rawequal(Load(), data)"));
  Exec("Store('text')");
  EXPECT_EQ(Eval<std::string>("return Load()"), "text");
  stored = 12;
  EXPECT_EQ(Eval<int>("return Load()"), 12);
  // A C++ type nobody registered arrives as nil; a registered one through its pusher.
  struct Money {
    int cents;
  };
  stored = Money{250};
  EXPECT_TRUE(Eval<bool>("return Load() == nil"));
  RegisterAnyPusher<Money>([](lua_State* L, const Money& m) { lua_pushinteger(L, m.cents); });
  EXPECT_EQ(Eval<int>("return Load()"), 250);
}

}  // namespace
}  // namespace hearth::lua
