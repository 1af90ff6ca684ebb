/*
 * Calls Lua functions from C++ through typed handles and lets scripts call back into C++, checking
 * results, errors, references and stack depth. A test usually evaluates a snippet into a Function,
 * calls it, then compares lua_gettop with base_top to show that nothing was left behind, even
 * after an exception. Host functions registered with SetFunction capture locals of the test by
 * reference, so scripts may reach them only while that test body is running.
 */
#include "lua/function.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>

#include "lua/any_pusher.h"
#include "lua/call_scope.h"
#include "lua_test.h"

namespace hearth::lua {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class LuaFunctionTest : public LuaTest {
 protected:
  // Number of live registry references (a fresh state has a fixed baseline).
  int LiveReferences() {
    lua_State* L = state.get();
    int count = 0;
    // A nil key starts the traversal. Each lua_next pops the key and pushes the next pair; at the
    // end it pushes nothing, so the walk leaves the stack as it found it.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
      // luaL_unref leaves the integer slot in the registry but stores a number there as a
      // free-list link. Skipping number values therefore counts held references and not released
      // slots.
      if (lua_isinteger(L, -2) && lua_type(L, -1) != LUA_TNUMBER) ++count;
      // Pops the value only, because lua_next needs the key to find the next entry.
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
  EXPECT_EQ(lua_gettop(state.get()), base_top);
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
  EXPECT_EQ(lua_gettop(state.get()), base_top);
}

TEST_F(LuaFunctionTest, DroppingACallbackReleasesItsReference) {
  const int before = LiveReferences();
  {
    auto callback = Eval<Function<void()>>("return function() end");
    // Wrapping a copy takes a reference of its own instead of sharing one, hence the count of
    // before + 2 while both objects live.
    std::function<void()> copy = callback;
    EXPECT_EQ(LiveReferences(), before + 2);
  }
  EXPECT_EQ(LiveReferences(), before);
  // The Lua function itself is collectable once no callback holds it.
  Exec("weak = setmetatable({}, {__mode = 'v'}) weak[1] = function() end");
  { auto held = Eval<Function<void()>>("return weak[1]"); }
  // The weak table does not keep its value alive, so the entry can only survive this collection if
  // the dropped handle had left a reference behind.
  state.CollectGarbage();
  EXPECT_TRUE(Eval<bool>("return weak[1] == nil"));
}

TEST_F(LuaFunctionTest, CallbacksFromTheSameFunctionCompareEqual) {
  std::vector<Function<void(Value)>> handlers;
  state.SetFunction("Subscribe", [&handlers](Function<void(Value)> handler) {
    for (const auto& existing : handlers) {
      // The two Subscribe(h) calls convert the same Lua function separately, so this comparison
      // must look at the function referred to, not at the C++ object.
      if (existing == handler) return false;
    }
    handlers.push_back(std::move(handler));
    return true;
  });
  EXPECT_TRUE(Eval<bool>("h = function(v) last = v end return Subscribe(h)"));
  EXPECT_FALSE(Eval<bool>("return Subscribe(h)"));
  EXPECT_TRUE(Eval<bool>("return Subscribe(function() end)"));
  // Stops the test on a mismatch, since the next step indexes handlers.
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
  // This callable has no Lua function behind it, so Give() must hand the script something new to
  // call: 1 + 1 gives 2.
  kept = [](int n) { return n + 1; };
  EXPECT_EQ(Eval<int>("return Give()(1)"), 2);
  // A nil argument turns into an empty std::function, which tests false.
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
  // The same stored value is loaded twice, as nil before the registration and as 250 after it, so
  // the nil check has to come first.
  stored = Money{250};
  EXPECT_TRUE(Eval<bool>("return Load() == nil"));
  RegisterAnyPusher<Money>([](lua_State* L, const Money& m) { lua_pushinteger(L, m.cents); });
  EXPECT_EQ(Eval<int>("return Load()"), 250);
}

// Where host code may find the stack when it calls a script: a call either finds the message
// handler on the top (the state's own, or a CallScope's) or pushes one, and must behave the same.
struct FunctionCallSite {
  const char* name;
  // Arranges the stack before the calls. The optional belongs to the caller, so a CallScope
  // created here stays open after enter returns.
  std::function<void(State&, std::optional<CallScope>&)> enter;
};

TEST_F(LuaFunctionTest, CallsBehaveAlikeWhereverTheStackStands) {
  Exec(R"(
    calls = {}
    record = function(...)
      local parts = {}
      for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
      calls[#calls + 1] = table.concat(parts, ",")
    end
    twice = function(n) return n * 2 end
    pair = function(s) return s .. "!", #s end
    sum = function(...) local t = 0 for _, v in ipairs({...}) do t = t + v end return t end
    fail = function(n)
      error("bad " .. n)
    end
    fail_with_table = function() error({}) end)");
  const auto record = state.GetGlobal<Function<void(int, std::string, bool)>>("record");
  // A second handle to the same function with another signature. Without arguments it logs an
  // empty string, which is why the joined log ends in "|".
  const auto record_none = state.GetGlobal<Function<void()>>("record");
  const auto twice = state.GetGlobal<Function<int(int)>>("twice");
  const auto pair = state.GetGlobal<Function<std::tuple<std::string, int>(std::string)>>("pair");
  const auto sum =
      state.GetGlobal<Function<int(int, int, int, int, int, int, int, int, int, int, int, int)>>(
          "sum");
  const auto fail = state.GetGlobal<Function<void(int)>>("fail");
  // Shares the failing function with `fail` but expects a result, so errors are checked for calls
  // with and without a return value.
  const auto fail_int = state.GetGlobal<Function<int(int)>>("fail");
  const auto fail_with_table = state.GetGlobal<Function<void()>>("fail_with_table");

  const FunctionCallSite sites[] = {
      {"the top level", [](State&, std::optional<CallScope>&) {}},
      {"values the host left above the handler",
       [](State& s, std::optional<CallScope>&) {
         lua_pushinteger(s.get(), 7);
         lua_pushliteral(s.get(), "kept");
       }},
      {"no handler on the stack",
       [](State& s, std::optional<CallScope>&) { lua_settop(s.get(), 0); }},
      {"inside a CallScope", [](State& s, std::optional<CallScope>& scope) { scope.emplace(s); }},
      {"a handler high on a deep stack",
       [](State& s, std::optional<CallScope>&) {
         lua_State* L = s.get();
         // Lua guarantees a C caller only a small number of free slots, so this many pushes need
         // room reserved first.
         ASSERT_TRUE(lua_checkstack(L, 500));
         for (int i = 0; i < 500; ++i) lua_pushinteger(L, i);
         detail::PushReservedHandler(L);
       }},
  };
  for (const FunctionCallSite& site : sites) {
    SCOPED_TRACE(site.name);
    lua_State* L = state.get();
    const int outer_top = lua_gettop(L);
    std::optional<CallScope> scope;
    site.enter(state, scope);
    const int top = lua_gettop(L);
    // Remembers the topmost value so the end of the loop can check its identity as well as the
    // depth. With an empty stack there is nothing to compare.
    const Value below = top > 0 ? Value::FromStack(L, top) : Value();
    Exec("calls = {}");

    record(3, "x", true);
    record_none();
    EXPECT_EQ(Eval<std::string>("return table.concat(calls, '|')"), "3,x,true|");
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(pair("abc"), std::make_tuple(std::string("abc!"), 3));
    EXPECT_EQ(sum(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12), 78);
    try {
      fail(4);
      // ADD_FAILURE carries on, where FAIL would return from the test and skip the remaining
      // checks and sites.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "test:12: bad 4");
      EXPECT_THAT(e.traceback(), HasSubstr("test:12: in function"));
    }
    try {
      fail_int(5);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "test:12: bad 5");
      EXPECT_THAT(e.traceback(), HasSubstr("test:12: in function"));
    }
    try {
      fail_with_table();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "(error object is a table value)");
    }
    // The next call after an error has no traceback left over from it.
    try {
      // Level 0 keeps error() from adding a position, so the message is exactly "plain".
      Eval<Function<void()>>("return function() error('plain', 0) end")();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "plain");
      EXPECT_THAT(e.traceback(), Not(HasSubstr("bad")));
    }

    EXPECT_EQ(lua_gettop(L), top);
    if (top > 0) {
      Value now = Value::FromStack(L, top);
      EXPECT_TRUE(now.ref() == below.ref());
    }
    scope.reset();
    // Cuts off what the site pushed. After the site that emptied the stack this grows it instead,
    // and Lua fills the new slots with nil, so it is the depth that comes back, not the old
    // values.
    lua_settop(L, outer_top);
  }
}

TEST_F(LuaFunctionTest, CallbacksReenterThroughCpp) {
  // Script -> C++ -> script, as deep as asked, with and without arguments on the C++ frame.
  Function<std::string(int)> step;
  // Captured by reference because `step` is assigned only after the script below has defined the
  // function.
  state.SetFunction("Relay", [&step](int depth) { return "<" + step(depth) + ">"; });
  state.SetFunction("RelayBare", [&step]() { return step(0); });
  Exec(R"(
    step = function(depth)
      if depth < 0 then error("below zero") end
      if depth == 0 then return "core" end
      if depth == 2 then
        -- an error two levels down, caught by the script in between
        local ok = pcall(Relay, -1)
        return Relay(depth - 1) .. (ok and "" or "[caught]")
      end
      return Relay(depth - 1)
    end)");
  step = state.GetGlobal<Function<std::string(int)>>("step");
  // From the inside out: step(1) gives "<core>", step(2) gives "<<core>>[caught]" once pcall has
  // swallowed the -1 error, and steps 3 and 4 each add one more pair of brackets.
  EXPECT_EQ(step(4), "<<<<core>>[caught]>>");
  EXPECT_EQ(Eval<std::string>("return RelayBare()"), "core");
  EXPECT_EQ(lua_gettop(state.get()), base_top);

  // An error deep inside comes out at the top, naming where it was raised.
  try {
    Eval<std::string>("return Relay(-1)");
    FAIL();
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("below zero"));
  }
  EXPECT_EQ(lua_gettop(state.get()), base_top);
}

TEST_F(LuaFunctionTest, EndlessReentryIsAnErrorAndLeavesTheStateUsable) {
  Function<void()> again;
  state.SetFunction("Again", [&again]() { again(); });
  Exec("again = function() Again() end");
  again = state.GetGlobal<Function<void()>>("again");
  try {
    again();
    FAIL();
  } catch (const Error& e) {
    // A substring is enough, as Lua words this error differently depending on which stack limit is
    // hit.
    EXPECT_THAT(e.what(), HasSubstr("stack overflow"));
  }
  EXPECT_EQ(lua_gettop(state.get()), base_top);
  EXPECT_EQ(Eval<int>("return 1 + 1"), 2);
}

TEST_F(LuaFunctionTest, AnArgumentThatCannotBePushedLeavesTheStackAsItWas) {
  struct Pinned {
    Pinned() = default;
    Pinned(const Pinned&) = delete;
  };
  Class<Pinned>(state, "Pinned");
  auto take = Eval<Function<void(int, const Pinned&)>>("return function() end");
  const Pinned pinned;
  // Pinned cannot be copied, so passing it by const reference throws. The valid int before it must
  // not stay on the stack either.
  EXPECT_THROW(take(1, pinned), std::runtime_error);
  EXPECT_EQ(lua_gettop(state.get()), base_top);
}

}  // namespace
}  // namespace hearth::lua
