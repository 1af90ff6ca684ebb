/*
 * Shuts the framework down from a script through a BaseComponent exposed as Base. RunFrame's
 * result tells the two shutdown types apart: it stays true after Restart and turns false after
 * Quit.
 */
#include "framework/core/base_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformBaseComponentTest = PlatformTest;

TEST_F(LuaPlatformBaseComponentTest, BaseComponentShutdownQuitEndsTheRun) {
  SetGlobal("Base", &engine().CreateObject("Base").AddComponent<framework::BaseComponent>());
  EXPECT_EQ(Eval("Base.EditorResourceMode = true return Base.EditorResourceMode"), "true");
  Exec("Base:Shutdown(ShutdownType.Restart)");
  EXPECT_TRUE(engine().RunFrame());  // restart only logs
  Exec("Base:Shutdown(ShutdownType.Quit)");
  EXPECT_FALSE(engine().RunFrame());
  // Restart and Quit log the same line once each, hence two.
  EXPECT_EQ(Logged(engine::LogType::Log, "Shutdown framework"), 2);
}

}  // namespace
}  // namespace hearth::lua::platform::testing
