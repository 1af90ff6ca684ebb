/*
 * Checks that a Quit shutdown lets the current frame finish before the engine ends, that the other
 * shutdown types only write a log line, and that the resource mode flag starts off. Witness
 * objects append one line per callback to a common list, so the order across objects can be
 * compared as text.
 */
#include "framework/core/base_component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/framework_test_world.h"

namespace hearth::framework {
namespace {

using engine::LogType;
using testing::TestWorld;

// A behaviour that notes its frame callbacks, and may act in its Update.
class Witness final : public engine::Behaviour {
 public:
  Witness(engine::SceneObject& owner, std::vector<std::string>& notes)
      : Behaviour(owner), notes_(notes) {}
  std::function<void()> on_update;
  void Update() override {
    Note("Update");
    if (on_update) on_update();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnApplicationQuit() override { Note("Quit"); }
  void OnDestroy() override { Note("Destroy"); }

 private:
  // A note reads frame, object and callback, such as "3:First.Update".
  void Note(const std::string& what) {
    notes_.push_back(std::to_string(engine().time().frameCount()) + ":" + name() + "." + what);
  }
  std::vector<std::string>& notes_;
};

class BaseComponentTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the list outlives the world. The witnesses hold a
  // reference to it and still write their Destroy notes while the engine is torn down.
  std::vector<std::string> notes;
  TestWorld world;
};

TEST_F(BaseComponentTest, QuitEndsTheRunAtTheEndOfThatFrame) {
  BaseComponent& base = world.Add<BaseComponent>();
  Witness& first = world.engine().CreateObject("First").AddComponent<Witness>(notes);
  world.engine().CreateObject("Second").AddComponent<Witness>(notes);
  // The request comes in the middle of frame 3, before Second has updated, so the later notes show
  // whether the frame is cut short.
  first.on_update = [&] {
    if (world.engine().time().frameCount() == 3) base.Shutdown(ShutdownType::Quit);
  };

  // Run returns the number of frames it ran, here 3 out of the 100 allowed.
  EXPECT_EQ(world.engine().Run(100), 3);
  EXPECT_FALSE(world.engine().running());
  EXPECT_FALSE(world.engine().RunFrame());
  EXPECT_TRUE(world.engine().application().quit_requested());
  EXPECT_EQ(world.engine().application().exit_code(), 0);
  // Two objects with four callbacks each (Update, LateUpdate, Quit, Destroy) make the last eight
  // notes.
  const std::vector<std::string> last_frame(notes.end() - 8, notes.end());
  EXPECT_EQ(last_frame,
            (std::vector<std::string>{"3:First.Update", "3:Second.Update", "3:First.LateUpdate",
                                      "3:Second.LateUpdate", "3:First.Quit", "3:Second.Quit",
                                      "3:First.Destroy", "3:Second.Destroy"}))
      << "the frame finished, then quit and destruction";
  EXPECT_EQ(world.log().Count(LogType::Log, {"Shutdown framework"}), 1) << world.log().Dump();
}

TEST_F(BaseComponentTest, OtherShutdownTypesOnlyLog) {
  BaseComponent& base = world.Add<BaseComponent>();
  world.RunFrames(1);
  for (ShutdownType type : {ShutdownType::None, ShutdownType::Restart}) {
    base.Shutdown(type);
    // A frame is run after each call, because a quit would only take effect at the end of a frame.
    EXPECT_TRUE(world.engine().RunFrame());
    EXPECT_FALSE(world.engine().application().quit_requested());
  }
  EXPECT_EQ(world.log().Count(LogType::Log, {"Shutdown framework"}), 2);
  EXPECT_EQ(world.engine().Run(5), 5) << "the application goes on";
}

TEST_F(BaseComponentTest, EditorResourceModeIsOffUntilSet) {
  BaseComponent& base = world.Add<BaseComponent>();
  EXPECT_FALSE(base.EditorResourceMode());
  base.set_EditorResourceMode(true);
  EXPECT_TRUE(base.EditorResourceMode());
  // The getter and the public field must agree, since either may be read.
  EXPECT_TRUE(base.m_EditorResourceMode);
}

}  // namespace
}  // namespace hearth::framework
