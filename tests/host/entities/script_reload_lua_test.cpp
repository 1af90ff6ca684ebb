// Hot reload of an entity's script: a real file in a temporary folder, watched with inotify by the
// Lua host the way `hearth --watch` watches ./Lua in the development entrance.
#include <gmock/gmock.h>

#include "entity_test.h"

namespace hearth {
namespace {

// Drives an entity through two rewrites of its script while it stays shown, and checks what
// survives: the logic object, its user data, its custom data and whatever OnReload copies over.
// Each test shows the entity first, then writes new text, then runs frames until the change is
// visible, because a write alone proves nothing about when it is picked up. Results are read from
// the script's own environment, from the recorded notes and from the captured log.
constexpr const char* kFile = "game/hero.bytes";

class EntityReloadLuaTest : public testing::EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    // Version 1 leaves three traces to look for later: a note from OnInit, hp = 7 in the custom
    // data, and a step count held only in the script's environment.
    ASSERT_TRUE(StartWatching(kFile, R"(
      version = 1
      function OnInit(d) note('init:' .. tostring(d)); self:SetCustomData('hp', 7) end
      function OnUpdate() steps = (steps or 0) + 1 end)"));
  }
  void Write(const std::string& text) { WriteWatched(kFile, text); }
};

TEST_F(EntityReloadLuaTest, AChangedFileRebindsTheShownEntityKeepingItsUserDataAndStore) {
  const int id = ShowAndSettle("Plain", "game.hero", "'first'");
  EntityLogic* logic = Logic(id);
  ASSERT_NE(logic, nullptr);
  // OnInit would note "init again", so its absence from the notes shows that a reload does not
  // initialise twice. The environment is new, so steps has to be copied from old.
  Write(R"(
    version = 2
    function OnInit(d) note('init again') end
    function OnReload(old)
      steps = old.steps
      note('reload:' .. old.version .. ':' .. self:GetCustomData('hp'))
    end
    function OnUpdate() steps = steps + 100 end)");
  ASSERT_TRUE(RunUntil([&] { return EvalInEntity<int>(id, "return version") == 2; },
                       "the entity running the new version"));
  EXPECT_EQ(Logic(id), logic);
  ASSERT_TRUE(logic->entityLuaData);
  EXPECT_EQ(logic->entityLuaData->userData.As<std::string>(), "first");
  EXPECT_EQ(notes(), "init:first,reload:1:7");
  // The number of frames RunUntil needed varies, so the count is sampled here and only the
  // difference is checked: one frame of version 2 adds 100, where version 1 would add 1.
  const int carried = EvalInEntity<int>(id, "return steps");
  Frames(1);
  EXPECT_EQ(EvalInEntity<int>(id, "return steps"), carried + 100);
  // A broken edit keeps version 2 running.
  Write("version = 3\nfunction OnUpdate(\n");
  ASSERT_TRUE(RunUntil([&] { return Logged("the loaded version stays"); }, "the broken edit"));
  // Two frames adding 200 show that version 2's OnUpdate is still being called, not merely that
  // its variables remain.
  const int before = EvalInEntity<int>(id, "return steps");
  Frames(2);
  EXPECT_EQ(EvalInEntity<int>(id, "return version"), 2);
  EXPECT_EQ(EvalInEntity<int>(id, "return steps"), before + 200);
}

TEST_F(EntityReloadLuaTest, AnUpdateFailingEveryFrameIsLoggedOnceWithItsFrameAndTraceback) {
  const int id = ShowAndSettle("Plain", "game.hero");
  // The error sits on the second line of the text, which is where the "game.hero:2:" expected
  // below comes from.
  Write("version = 2\nfunction OnUpdate() error('broken update') end");
  ASSERT_TRUE(RunUntil([&] { return EvalInEntity<int>(id, "return version") == 2; }, "reload"));
  Frames(20);
  int lines = 0;
  bool traced = false;
  for (const auto& line : log_) {
    if (line.message.find("broken update") == std::string::npos) continue;
    ++lines;
    EXPECT_THAT(line.message, ::testing::HasSubstr("EntityLogic 'Plain["));
    EXPECT_THAT(line.message, ::testing::HasSubstr("]' OnUpdate: game.hero:2: broken update"));
    traced = traced || line.stack_trace.find("stack traceback") != std::string::npos;
  }
  EXPECT_EQ(lines, 1) << LogText();  // 20 frames of 0.02 s: inside the first second
  EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace hearth
