#pragma once
// A real engine (fixed 0.1 s frames, quiet log, temporary folders) with a Lua state that has the
// platform classes registered, and helpers to run Lua snippets against it: one at a time, or a
// table of snippets with the text their result must show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "framework/core/component_types.h"
#include "lua/lua_bridge.h"
#include "lua/platform/platform_api.h"
#include "support/log_capture.h"
#include "support/lua_snippets.h"
#include "support/test_engine.h"

namespace hearth::lua::platform::testing {

// A snippet whose first result, through tostring, must read `expected`.
struct Case {
  const char* name;
  const char* code;
  const char* expected;
};

class PlatformTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.1;

  PlatformTest() : engine_(hearth::testing::MakeTestEngine(folder_.path(), kFrame)) {
    framework::RegisterComponentTypes(engine_->factories());
    log_.Attach(engine_->log());
    state_ = std::make_unique<State>();
    Register(*state_, *engine_);
  }
  engine::Engine& engine() { return *engine_; }
  State& state() { return *state_; }

  // Runs `code` (a function body) under the chunk name "test"; tostring of its first result.
  std::string Eval(const std::string& code) {
    return hearth::testing::EvalLua<std::string>(
        *state_, "local function body() " + code + "\nend\nreturn tostring((body()))");
  }
  void Exec(const std::string& code) { hearth::testing::ExecLua(*state_, code); }
  // "" when `code` runs, else the Lua error message.
  std::string ErrorOf(const std::string& code) {
    return hearth::testing::LuaErrorOf(*state_, code);
  }
  // `before_each` rebuilds what the cases change, so that each one starts from the same world.
  void ExpectCases(std::span<const Case> cases, const std::function<void()>& before_each = {}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (before_each) before_each();
      try {
        EXPECT_EQ(Eval(c.code), c.expected) << c.code;
      } catch (const Error& e) {
        ADD_FAILURE() << c.code << "\nraised: " << e.what();
      }
    }
  }
  // Snippets that must fail with a message containing `expected`.
  void ExpectErrors(std::span<const Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_THAT(ErrorOf(c.code), ::testing::HasSubstr(c.expected)) << c.code;
    }
  }
  template <class V>
  void SetGlobal(const std::string& name, V&& value) {
    state_->SetGlobal(name, std::forward<V>(value));
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
  }
  int Logged(engine::LogType type, const std::string& fragment) const {
    return log_.Count(type, {fragment});
  }

  // In this order so that the state goes first (it holds script handlers the engine's components
  // call) and the log outlives the engine's last lines.
  hearth::testing::TempDir folder_;
  hearth::testing::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<State> state_;
};

}  // namespace hearth::lua::platform::testing
