/*
 * Checks that a Lua table can stand in for a C++ interface. The fixture registers LuaTweenListener
 * as the adapter for TweenListener, so a table passed to SetListener arrives as a shared_ptr whose
 * virtual calls look up the table's function of the same name. The tests then drive that pointer
 * from C++ and check arguments, results, a missing function, a raised error and lookup through a
 * metatable.
 */
#include "lua/table_adapter.h"

#include <gmock/gmock.h>

#include "lua_test.h"

namespace hearth::lua {
namespace {

// An interface the host expects; scripts implement it with a table.
class TweenListener {
 public:
  virtual ~TweenListener() = default;
  virtual void OnTweenStart(int id) = 0;
  virtual bool OnTweenUpdate(double progress) = 0;
};

class LuaTweenListener : public TweenListener {
 public:
  explicit LuaTweenListener(Table table) : lua_(std::move(table)) {}
  void OnTweenStart(int id) override { lua_.Call("OnTweenStart", id); }
  bool OnTweenUpdate(double progress) override {
    return lua_.Call<bool>("OnTweenUpdate", progress);
  }

 private:
  TableAdapter lua_;
};

class LuaTableAdapterTest : public LuaTest {
 protected:
  void SetUp() override {
    Class<TweenListener>(state, "TweenListener").Adapter<LuaTweenListener>();
    state.SetFunction("SetListener",
                      [this](std::shared_ptr<TweenListener> l) { listener = std::move(l); });
  }
  std::shared_ptr<TweenListener> listener;
};

TEST_F(LuaTableAdapterTest, MembersCallTheTablesFunctionsAsMethods) {
  Exec(R"(
    t = {started = 0}
    function t:OnTweenStart(id) self.started = id end
    function t:OnTweenUpdate(p) return p > 0.5 end
    SetListener(t))");
  // An assertion rather than an expectation, because the lines below dereference the pointer.
  ASSERT_TRUE(listener);
  listener->OnTweenStart(7);
  EXPECT_EQ(Eval<int>("return t.started"), 7);
  EXPECT_TRUE(listener->OnTweenUpdate(0.75));
  EXPECT_FALSE(listener->OnTweenUpdate(0.25));
}

TEST_F(LuaTableAdapterTest, AMissingFunctionIsNamed) {
  Exec("SetListener({})");
  try {
    listener->OnTweenStart(1);
    // Reached only if the call returned without throwing.
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "no such function OnTweenStart");
  }
}

TEST_F(LuaTableAdapterTest, ErrorsInsideReachTheCaller) {
  Exec("SetListener({OnTweenStart = function(self, id) error('tween ' .. id) end})");
  try {
    listener->OnTweenStart(3);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "test:1: tween 3");
  }
  // The failed call must also leave the Lua stack at the height it started from.
  EXPECT_EQ(lua_gettop(state.get()), base_top);
}

TEST_F(LuaTableAdapterTest, FunctionsAreFoundThroughIndex) {
  // The table handed over is empty, so OnTweenUpdate can be found only through its metatable's
  // __index.
  Exec(R"(
    Base = {}
    Base.__index = Base
    function Base:OnTweenUpdate() return true end
    SetListener(setmetatable({}, Base)))");
  EXPECT_TRUE(listener->OnTweenUpdate(0));
  TableAdapter direct(Eval<Table>("return {Ping = function(self, a) return a .. '!' end}"));
  EXPECT_EQ(direct.Call<std::string>("Ping", "x"), "x!");
  EXPECT_TRUE(direct.Has("Ping"));
  EXPECT_FALSE(direct.Has("Pong"));
}

}  // namespace
}  // namespace hearth::lua
