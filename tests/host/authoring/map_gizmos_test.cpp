// The markers' gizmos as `hearth --gizmos` shows them: the wire lines each marker adds to the
// engine's debug overlay every frame (how many, in which colour, where), markers and scene
// loaded as a game loads them.
#include "host/authoring/map_gizmos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/object_template.h"
#include "engine/render/debug_draw.h"
#include "engine/transform.h"
#include "framework/map_edit/map_markers.h"
#include "support/host_fixture.h"

namespace hearth {
namespace {

using engine::Color;
using engine::Vector3;
namespace colors = framework::gizmo_colors;

class MapGizmosTest : public testing::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    Boot();
  }
  engine::SceneObject& Place(const std::string& json) {
    auto parsed = engine::ObjectTemplate::Parse(json, "marker.template", engine_->factories(),
                                                engine_->layers());
    return parsed->Instantiate(*engine_);
  }
  // The lines of one frame, as the renderer would find them.
  const std::vector<engine::DebugDraw::Line>& Frame() {
    draw().Clear();
    engine_->RunFrame();
    return draw().lines();
  }
  engine::DebugDraw& draw() { return engine_->Context<engine::DebugDraw>(); }
};

bool Near(Vector3 a, Vector3 b) {
  return glm::length(a - b) < 1e-4f;
}
bool SameColor(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(MapGizmosTest, ACircleMarkerDrawsAClosedCircleInItsLocalSpaceInItsColour) {
  // A monster spawn, scaled by 2 and moved: radius 1.5 in its own space is 3 in the world.
  Place(R"({"name": "Wolves", "position": [10, 1, -4], "scale": [2, 2, 2], "components": [
      {"type": "MapEdit_Monster", "id": 1},
      {"type": "DrawGizmo", "gizmoType": 4, "m_Radius": 1.5, "m_Theta": 0.1, "colortype": 3}]})");
  EXPECT_TRUE(Frame().empty()) << "nothing before the gizmos are asked for";
  ShowMapGizmos(*engine_);
  ShowMapGizmos(*engine_);  // once is enough
  const auto& lines = Frame();
  // t = 0, 0.1, ..., 6.2: 63 points, 62 lines between them and one closing the circle.
  ASSERT_EQ(lines.size(), 63u);
  const Vector3 centre(10, 1, -4);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(SameColor(lines[i].color, colors::kBlue)) << i;
    EXPECT_NEAR(glm::length(lines[i].from - centre), 3, 1e-4) << i;
    EXPECT_NEAR(lines[i].from.y, 1, 1e-5) << i;
    EXPECT_TRUE(Near(lines[i].to, lines[(i + 1) % lines.size()].from)) << i;
  }
  EXPECT_TRUE(Near(lines.front().from, {13, 1, -4}));
  EXPECT_TRUE(Near(lines.back().to, lines.front().from));
  // Every frame again: the renderer clears the list after drawing it.
  EXPECT_EQ(Frame().size(), 63u);
}

TEST_F(MapGizmosTest, WithNothingDrawingTheOverlayLastFramesGizmosGoAndOthersLinesStay) {
  Place(R"({"name": "Grave", "components": [
      {"type": "DrawGizmo", "gizmoType": 2, "m_Radius": 1, "m_Theta": 1}]})");
  ShowMapGizmos(*engine_);
  engine_->RunFrame();
  ASSERT_EQ(draw().lines().size(), 7u);
  // Nobody cleared the list (a headless run): the gizmos do not pile up.
  for (int i = 0; i < 5; ++i) engine_->RunFrame();
  EXPECT_EQ(draw().lines().size(), 7u);
  // A line someone else added after the gizmos stays, ahead of this frame's gizmos.
  draw().AddLine({0, 0, 0}, {0, 9, 0}, {1, 1, 1, 1});
  engine_->RunFrame();
  ASSERT_EQ(draw().lines().size(), 8u);
  EXPECT_EQ(draw().lines().front().to, Vector3(0, 9, 0));
}

TEST_F(MapGizmosTest, EachTypeAndColourIndexDrawsItsShapeOrNothing) {
  ShowMapGizmos(*engine_);
  struct Case {
    const char* gizmo;
    std::size_t lines;
    Color color;
  };
  const Case cases[] = {
      {R"("gizmoType": 2, "m_Radius": 1, "m_Theta": 1, "colortype": 2)", 7, colors::kRed},
      {R"("gizmoType": 3, "m_Radius": 1, "m_Theta": 1, "colortype": 4)", 7, colors::kYellow},
      {R"("gizmoType": 2, "m_Radius": 1, "m_Theta": 1, "colortype": 0)", 7, colors::kGreen},
      {R"("gizmoType": 2, "m_Radius": 1, "m_Theta": 1)", 7, colors::kGreen},  // colortype 1
      {R"("gizmoType": 5, "m_Radius": 1)", 0, {}},                            // Npc: no shape
      {R"("gizmoType": 0, "m_Radius": 1)", 0, {}},
      {R"("gizmoType": 2, "m_Radius": 1, "colortype": 5)", 0, {}},  // past the five colours
      {R"("gizmoType": 2, "m_Radius": 1, "colortype": -1)", 0, {}},
  };
  for (const Case& c : cases) {
    engine::SceneObject& marker = Place(
        std::string(R"({"name": "M", "components": [{"type": "DrawGizmo", )") + c.gizmo + "}]}");
    const auto& lines = Frame();
    EXPECT_EQ(lines.size(), c.lines) << c.gizmo;
    for (const auto& line : lines) EXPECT_TRUE(SameColor(line.color, c.color)) << c.gizmo;
    // The pass refills the five colours whatever the scene said.
    const auto& palette = marker.GetComponent<framework::DrawGizmo>()->color;
    ASSERT_EQ(palette.size(), 5u);
    EXPECT_TRUE(SameColor(palette[3], colors::kBlue));
    engine_->Destroy(marker, true);
  }
}

TEST_F(MapGizmosTest, ATinyStepIsRaisedSoTheCircleEnds) {
  ShowMapGizmos(*engine_);
  engine::SceneObject& marker = Place(R"({"name": "G", "components": [
      {"type": "DrawGizmo", "gizmoType": 2, "m_Radius": 1, "m_Theta": 0}]})");
  const auto& lines = Frame();
  EXPECT_EQ(marker.GetComponent<framework::DrawGizmo>()->m_Theta, framework::DrawGizmo::kMinTheta);
  // ceil(2 pi / 0.0001) points, as many lines with the closing one.
  EXPECT_NEAR(static_cast<double>(lines.size()), 62832, 1);
}

TEST_F(MapGizmosTest, ABlockDrawsTheRectangleBetweenItsFirstTwoChildrenAtTheFirstsHeight) {
  ShowMapGizmos(*engine_);
  engine::SceneObject& block = Place(R"({"name": "Camp", "position": [5, 0, 5], "components": [
      {"type": "MapEdit_Block", "id": 3}, {"type": "DrawGizmo", "gizmoType": 1}],
      "children": [{"name": "From", "position": [-1, 2, -2]}, {"name": "To", "position": [3, 7, 4]},
                   {"name": "Third", "position": [50, 50, 50]}]})");
  const auto& lines = Frame();
  ASSERT_EQ(lines.size(), 4u);
  const Vector3 corners[4] = {{4, 2, 3}, {4, 2, 9}, {8, 2, 9}, {8, 2, 3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Near(lines[i].from, corners[i])) << i;
    EXPECT_TRUE(Near(lines[i].to, corners[(i + 1) % 4])) << i;
    EXPECT_TRUE(SameColor(lines[i].color, colors::kGreen));
  }
  // The third child plays no part; one child is not enough for a rectangle.
  engine_->Destroy(block.transform().GetChild(2)->scene_object(), true);
  EXPECT_EQ(Frame().size(), 4u);
  engine_->Destroy(block.transform().GetChild(1)->scene_object(), true);
  EXPECT_TRUE(Frame().empty());
}

TEST_F(MapGizmosTest, ANavigationBoxShowsItsExtentInItsYellowCubeAndHiddenMarkersDrawNothing) {
  ShowMapGizmos(*engine_);
  engine::SceneObject& nav = Place(R"({"name": "12", "components": [
      {"type": "NavmeshExport", "weight": 4, "height": 6, "kmin": -1, "kmax": 2},
      {"type": "DrawGizmoCube", "StartPosition": [10, 0, 20]}]})");
  const auto& lines = Frame();
  EXPECT_EQ(nav.GetComponent<framework::NavmeshExport>()->id, 12);  // its name
  ASSERT_EQ(lines.size(), 12u);
  Vector3 lo(1e9f), hi(-1e9f);
  for (const auto& line : lines) {
    EXPECT_TRUE(SameColor(line.color, colors::kYellow));
    for (Vector3 p : {line.from, line.to}) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // An edge runs along one axis.
    const Vector3 d = glm::abs(line.to - line.from);
    EXPECT_EQ((d.x > 0) + (d.y > 0) + (d.z > 0), 1);
  }
  EXPECT_TRUE(Near(lo, {10, -1, 20}));
  EXPECT_TRUE(Near(hi, {14, 2, 26}));
  nav.SetActive(false);
  EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace hearth
