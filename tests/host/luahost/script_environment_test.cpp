/*
 * Runs small Lua chunks through ScriptEnvironment against a bare lua::State, with no host booted.
 * Bind runs a script in a table of its own that holds the bound object under self, and Fetch then
 * turns a name into a typed callback, empty when no function is found. What a script assigns at
 * its top level stays in that table, while names it lacks are looked up in the state's globals.
 * Binding again starts a new table, and Release drops it.
 */
#include "host/luahost/script_environment.h"

#include <gtest/gtest.h>

#include <memory>

#include "lua/class.h"

namespace hearth {
namespace {

// A bound host object as scripts see it under "self".
struct Bound {
  std::string name;
};

class ScriptEnvironmentTest : public ::testing::Test {
 protected:
  ScriptEnvironmentTest() {
    lua::Class<Bound>(state_, "Bound").Field("name", &Bound::name);
  }
  std::shared_ptr<Bound> Make(const std::string& name) {
    return std::make_shared<Bound>(Bound{name});
  }
  // The environments are locals of the test bodies, so they are destroyed before the state they
  // are bound to.
  lua::State state_;
};

const engine::Bytes kCounter = engine::ToBytes(R"(
  count = 0
  function OnUpdate() count = count + 1; return self.name .. ":" .. count end
)");

TEST_F(ScriptEnvironmentTest, ObjectsRunningTheSameScriptKeepTheirOwnTopLevelState) {
  ScriptEnvironment a, b;
  a.Bind(state_, &kCounter, "entity.Counter", Make("a"));
  b.Bind(state_, &kCounter, "entity.Counter", Make("b"));
  auto update_a = a.Fetch<std::string()>("OnUpdate");
  auto update_b = b.Fetch<std::string()>("OnUpdate");
  EXPECT_EQ(update_a(), "a:1");
  EXPECT_EQ(update_a(), "a:2");
  // a has already counted to 2, so a count shared by the two environments would make this b:3.
  EXPECT_EQ(update_b(), "b:1");
  EXPECT_TRUE(state_.GetGlobal("count").IsNil());  // nothing leaked into the globals
  EXPECT_TRUE(state_.GetGlobal("OnUpdate").IsNil());
}

TEST_F(ScriptEnvironmentTest, MissingCallbacksFallBackToGlobalsAndNonFunctionsAreAbsent) {
  // Only OnUpdate exists as a global, so it resolves through the fallback. OnInit is found in the
  // script's own table as the number 5, and OnClose is found nowhere; both give an empty callback.
  state_.Run<void>("function OnUpdate() return 'global' end", "=setup");
  const engine::Bytes script = engine::ToBytes("OnInit = 5");
  ScriptEnvironment env;
  env.Bind(state_, &script, "plain", Make("x"));
  auto update = env.Fetch<std::string()>("OnUpdate");
  ASSERT_TRUE(update);
  EXPECT_EQ(update(), "global");
  EXPECT_FALSE(env.Fetch<void()>("OnInit"));
  EXPECT_FALSE(env.Fetch<void()>("OnClose"));
}

TEST_F(ScriptEnvironmentTest, RebindingGivesAFreshEnvironmentAndNewCallbacks) {
  ScriptEnvironment env;
  env.Bind(state_, &kCounter, "entity.Counter", Make("a"));
  auto first = env.Fetch<std::string()>("OnUpdate");
  first();
  const engine::Bytes other = engine::ToBytes("function OnShow() return count end");
  env.Bind(state_, &other, "entity.Other", Make("a"));
  EXPECT_FALSE(env.Fetch<std::string()>("OnUpdate"));
  auto show = env.Fetch<lua::Value()>("OnShow");
  ASSERT_TRUE(show);
  EXPECT_TRUE(show().IsNil());  // the old environment's count is gone
}

TEST_F(ScriptEnvironmentTest, AMissingScriptLeavesOnlySelfAndRaises) {
  ScriptEnvironment env;
  try {
    env.Bind(state_, nullptr, "ui.Missing", Make("m"));
    ADD_FAILURE() << "no error";
  } catch (const lua::Error& e) {
    EXPECT_NE(std::string(e.what()).find("ui.Missing"), std::string::npos);
  }
  // Bind raises only after the table exists, so the environment stays bound and self can still be
  // read from it.
  ASSERT_TRUE(env.bound());
  EXPECT_EQ(env.table().RawGet<std::shared_ptr<Bound>>("self")->name, "m");
  EXPECT_FALSE(env.Fetch<void()>("OnInit"));
}

TEST_F(ScriptEnvironmentTest, ScriptErrorsNameTheModuleAndKeepWhatRanBefore) {
  const engine::Bytes failing = engine::ToBytes("early = 1\nerror('late failure')");
  const engine::Bytes broken = engine::ToBytes("function (");
  ScriptEnvironment env;
  try {
    env.Bind(state_, &failing, "scene.Battle", Make("s"));
    ADD_FAILURE() << "no error";
  } catch (const lua::Error& e) {
    EXPECT_NE(std::string(e.what()).find("scene.Battle:2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(env.table().RawGet<int>("early"), 1);
  EXPECT_THROW(env.Bind(state_, &broken, "scene.Broken", Make("s")), lua::Error);
}

TEST_F(ScriptEnvironmentTest, SelfIsTheBoundObjectAndReleaseDropsTheTable) {
  const engine::Bytes script = engine::ToBytes("function Who() return self end");
  auto one = Make("one");
  auto two = Make("two");
  ScriptEnvironment a, b;
  a.Bind(state_, &script, "who", one);
  b.Bind(state_, &script, "who", two);
  EXPECT_EQ(a.Fetch<std::shared_ptr<Bound>()>("Who")().get(), one.get());
  EXPECT_EQ(b.Fetch<std::shared_ptr<Bound>()>("Who")().get(), two.get());
  a.Release();
  EXPECT_FALSE(a.bound());
  EXPECT_FALSE(a.Fetch<void()>("Who"));
}

}  // namespace
}  // namespace hearth
