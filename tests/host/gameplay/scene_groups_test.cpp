// The parallax groups on template-made rows: SceneGroupMgr's spaced children and single
// background, BGSceneGroup's SceneNode tiles, and their speed controls from Lua.
#include "host/gameplay/scene_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/transform.h"
#include "gameplay_test.h"

namespace hearth {
namespace {

class SceneGroupTest : public testing::GameplayTest {
 protected:
  // Gives the local x values in list order, so one comparison checks both the positions and the
  // order of the tiles.
  std::vector<float> Xs(const std::vector<engine::Handle<engine::Transform>>& tiles) {
    std::vector<float> out;
    for (const auto& t : tiles) out.push_back(t->localPosition().x);
    return out;
  }
};

// The x values 0, 3 and -7 are uneven and out of order on purpose of the layout check: they are
// overwritten in child order, while the differing y and z values must survive.
constexpr const char* kThreeTiles = R"({"name": "Row", "components": [{"type": "SceneGroupMgr",
    "m_spacing": 10, "m_speeds": 4}],
    "children": [{"name": "A", "position": [0, 1, 2]}, {"name": "B", "position": [3, 4, 5]},
                 {"name": "C", "position": [-7, 6, 7]}]})";

TEST_F(SceneGroupTest, ThreeChildrenStayTenApartAndTheLeftmostMovesToTheRightEnd) {
  SetFrameTime(0.25);  // steps that add up exactly
  engine::SceneObject& row = Make(kThreeTiles);
  auto* group = row.GetComponent<SceneGroupMgr>();
  Frames(1);  // Start lays them out, then one step of 4 x 0.25 = 1
  ASSERT_EQ(group->tiles.size(), 3u);
  // The layout puts A, B and C at 0, 10 and 20, and one step of 1 to the left gives -1, 9 and 19.
  // C comes last although its own x of -7 was the smallest.
  EXPECT_EQ(Xs(group->tiles), (std::vector<float>{-1, 9, 19}));
  EXPECT_EQ(group->tiles[1]->localPosition().y, 4);  // y and z are the tiles' own
  EXPECT_EQ(group->tiles[2]->localPosition().z, 7);
  // The step of one unit to the left appears here in thousandths.
  EXPECT_EQ(group->translate, engine::Vector3(-1000, 0, 0));
  Frames(9);  // A at -10: not yet past
  EXPECT_EQ(group->tiles.front()->scene_object().name(), "A");
  // Passing the spacing is a strict test: -10 stays and -11 moves. B is then at -1 and C at 9, so
  // A lands at 19.
  Frames(1);  // A at -11: recycled behind C
  ASSERT_EQ(group->tiles.front()->scene_object().name(), "B");
  EXPECT_EQ(group->tiles.back()->scene_object().name(), "A");
  const std::vector<float> xs = Xs(group->tiles);
  EXPECT_NEAR(xs[1] - xs[0], 10, 1e-4);
  EXPECT_NEAR(xs[2] - xs[1], 10, 1e-4);
}

// Each case gets a fresh row, lets Start run, changes the speed from Lua and then expects twenty
// frames without any movement.
TEST_F(SceneGroupTest, StoppedNegativeAndSubThousandthSpeedsDoNotMove) {
  struct Case {
    const char* name;
    std::string lua;  // run after Start
    double frame;
  };
  // In the last case a step is 0.4 x 0.001 = 0.0004 units, less than one thousandth. Twenty of
  // them would add up to 0.008, so exact equality also shows that the dropped fraction is not
  // carried over.
  const Case cases[] = {
      {"stopped", "row:GetComponent('SceneGroupMgr'):Stop()", 0.02},
      {"negative", "row:GetComponent('SceneGroupMgr'):SetSpeeds(-2)", 0.02},
      {"0.4 thousandths", "local g = row:GetComponent('SceneGroupMgr') g.m_speeds = 0.4 g:Play()",
       0.001},
  };
  for (const Case& c : cases) {
    engine::SceneObject& row = Make(kThreeTiles);
    L().SetGlobal("row", &row);
    auto* group = row.GetComponent<SceneGroupMgr>();
    SetFrameTime(0.02);
    // Start has to lay the tiles out before the script runs, or the layout itself would show up as
    // movement.
    Frames(1);
    Exec(c.lua);
    SetFrameTime(c.frame);
    // Taken after the script and the new frame time, so the comparison covers just the twenty
    // frames that follow.
    const std::vector<float> before = Xs(group->tiles);
    Frames(20);
    EXPECT_EQ(Xs(group->tiles), before) << c.name;
    engine_->Destroy(row, true);
  }
}

TEST_F(SceneGroupTest, ASingleBackgroundJumpsForwardByItsWidth) {
  SetFrameTime(0.25);
  engine::SceneObject& layer = Make(R"({"name": "Sky", "position": [0, 3, 0],
      "components": [{"type": "SceneGroupMgr", "m_speeds": 4, "backgroud": "Image", "mul": 2}],
      "children": [{"name": "Image", "components": [{"type": "BoxCollider", "size": [10, 5, 1]}]}]})");
  auto* group = layer.GetComponent<SceneGroupMgr>();
  Frames(1);
  // The collider's width of 10 times mul, 2, gives 20.
  EXPECT_EQ(group->backgroundSize, 20);
  // With a background named, there are no tiles to shift; the group's own object moves instead.
  EXPECT_TRUE(group->tiles.empty());
  EXPECT_EQ(layer.transform().position().x, -1);
  Frames(18);
  EXPECT_EQ(layer.transform().position().x, -19);
  // Reaching the width is enough here, unlike the tile rows, where a tile exactly at its limit
  // stays.
  Frames(1);  // reaches -20: back by 20
  EXPECT_NEAR(layer.transform().position().x, 0, 1e-3);
  EXPECT_EQ(layer.transform().position().y, 3);
}

TEST_F(SceneGroupTest, NodesAreLaidOutEndToEndAndRecycledAtTheGroupsHeight) {
  SetFrameTime(0.25);
  // The name "Missing" matches no child and is left out, so four names give three tiles.
  engine::SceneObject& row = Make(R"({"name": "Hills", "position": [0, 7, 0],
      "components": [{"type": "BGSceneGroup", "m_speeds": 2, "isAdjustPos": true,
                      "nodes": ["A", "B", "C", "Missing"]}],
      "children": [
        {"name": "A", "position": [2, 1, 9], "components": [{"type": "SceneNode", "_width": 5, "_offset": 1}]},
        {"name": "B", "position": [0, 2, 0], "components": [{"type": "SceneNode", "_width": 8, "_offset": 0}]},
        {"name": "C", "position": [0, 3, 0], "components": [{"type": "SceneNode", "_width": 6, "_offset": 2}]}]})");
  auto* group = row.GetComponent<BGSceneGroup>();
  Frames(1);
  ASSERT_EQ(group->tiles.size(), 3u);
  auto x = [&](int i) { return group->tiles[i]->transform().localPosition().x; };
  EXPECT_EQ(x(0), 2);
  // A tile begins after the previous one's width and offset: B at 2 + 5 + 1 = 8, and C at 8 + 8 +
  // 0 = 16.
  EXPECT_EQ(x(1), 2 + 6);
  EXPECT_EQ(x(2), 2 + 14);
  // The first node keeps its own x and y, but its z of 9 becomes 0.
  EXPECT_EQ(group->tiles[0]->transform().localPosition(), engine::Vector3(2, 1, 0));
  Frames(5);
  EXPECT_EQ(x(0), 2);  // waits for Play
  L().SetGlobal("row", &row);
  // Setting a speed also starts the group, with no separate call to Play. At the current speed of
  // 4, a frame of 0.25 s moves it by 1.
  Exec("row:GetComponent('BGSceneGroup'):SetSpeeds(2)");
  EXPECT_EQ(group->m_curspeeds, 4);
  Frames(1);
  EXPECT_EQ(x(0), 1);
  Frames(6);  // A at -5: not yet past its width
  EXPECT_EQ(group->tiles.front()->scene_object().name(), "A");
  Frames(1);  // A at -6
  ASSERT_EQ(group->tiles.back()->scene_object().name(), "A");
  const engine::Vector3 a = group->tiles.back()->transform().localPosition();
  // The list is now B, C, A, so index 1 is C. A has moved 8 to the left, and so has C, from 16 to
  // 8, which puts A at 8 + 6 + 2 = 16.
  EXPECT_EQ(a.x, x(1) + 6 + 2);  // behind C, after C's width and gap
  EXPECT_EQ(a.y, 7);             // the group's height, not A's own
}

}  // namespace
}  // namespace hearth
