// Hot reload of a scene's script: a real file in a temporary folder, watched with inotify by the
// Lua host the way `hearth --watch` watches ./Lua in the development entrance.

#include "scene_test.h"

namespace hearth {
namespace {

constexpr const char* kFile = "scene/tour.bytes";

class SceneReloadLuaTest : public testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(StartWatching(kFile, R"(
      version = 1
      function OnInit(d) note('init:' .. tostring(d)) end
      function OnEnter(d) note('enter') end
      function OnUpdate() steps = (steps or 0) + 1 end)"));
  }
  void Write(const std::string& text) { WriteWatched(kFile, text); }
};

TEST_F(SceneReloadLuaTest, AChangedFileRebindsTheSceneLogicKeepingItsRecordAndCarriedState) {
  LoadWithLogic("Forest", "scene.tour", "'ud'");
  ASSERT_TRUE(RunUntil([this] { return Logic("Forest") != nullptr; }, "the scene logic"));
  SceneLogic* logic = Logic("Forest");
  Frames(2);  // version 1 updates before the edit
  Write(R"(
    version = 2
    function OnInit(d) note('init again') end
    function OnReload(old) steps = old.steps; note('reload:' .. old.version) end
    function OnUpdate() steps = steps + 100 end)");
  ASSERT_TRUE(RunUntil([&] { return EvalInScene<int>("Forest", "return version") == 2; },
                       "the scene running the new version"));
  EXPECT_EQ(Logic("Forest"), logic);
  EXPECT_TRUE(logic->IsEnter);
  EXPECT_EQ(logic->UserData.As<std::string>(), "ud");
  EXPECT_EQ(notes(), "init:ud,enter,reload:1");
  const int carried = EvalInScene<int>("Forest", "return steps");
  Frames(1);
  EXPECT_EQ(EvalInScene<int>("Forest", "return steps"), carried + 100);
  // A broken edit keeps version 2; a quit scene is not rebound any more.
  Write("version = 3\nfunction OnUpdate(\n");
  ASSERT_TRUE(RunUntil([&] { return Logged("the loaded version stays"); }, "the broken edit"));
  EXPECT_EQ(EvalInScene<int>("Forest", "return version"), 2);
  Unload("Forest");
  Write("version = 4\nfunction OnInit() end");
  Frames(3);
  EXPECT_EQ(Logic("Forest"), nullptr);
}

}  // namespace
}  // namespace hearth
