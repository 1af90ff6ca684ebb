// Slow motion from a timeline clip (a PlayableTimeAsset on a playable track of a template's
// director), and the frame-rate counters with the labels their GUI pass would draw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/playable_director.h"
#include "gameplay_test.h"
#include "host/gameplay/fps.h"
#include "host/gameplay/playable_time.h"
#include "uikit/stage.h"
#include "uikit/ui_text_field.h"

namespace hearth {
namespace {

using PlayableTimeTest = testing::GameplayTest;

constexpr const char* kSlowMotion = R"({"name": "Cut", "components": [{"type": "PlayableDirector",
    "playOnAwake": true, "extrapolationMode": "None",
    "playableAsset": {"type": "TimelineAsset", "name": "Slow", "duration": 1.5, "tracks": [
      {"name": "Time", "type": "PlayableTrack", "clips": [{"start": 0, "duration": 1,
        "asset": {"type": "PlayableTimeAsset", "mCurve": [[0, 1], [1, 0.2]]}}]}]}}]})";

TEST_F(PlayableTimeTest, ACurveFallingToAFifthSlowsTheGameAndStoppingRestoresIt) {
  SetFrameTime(0.05);
  engine::SceneObject& cut = Make(kSlowMotion);
  auto* director = cut.GetComponent<engine::PlayableDirector>();
  float last = 1;
  while (director->state() == engine::PlayState::Playing && director->time() < 1) {
    Frames(1);
    const float scale = engine_->time().timeScale();
    EXPECT_LE(scale, last + 1e-6f);
    last = scale;
  }
  EXPECT_NEAR(last, 0.2f, 0.03f);  // by the clip's end
  Frames(1);
  EXPECT_NEAR(engine_->time().timeScale(), 0.2f, 0.03f);  // after the clip the scale stays
  while (director->state() == engine::PlayState::Playing) Frames(1);
  EXPECT_EQ(engine_->time().timeScale(), 1);  // the timeline stopped
}

TEST_F(PlayableTimeTest, AStoppedTimelineRestoresNormalSpeedAndBadCurvesAreNamed) {
  engine::SceneObject& cut = Make(kSlowMotion);
  Frames(10);
  EXPECT_LT(engine_->time().timeScale(), 1);
  L().SetGlobal("cut", &cut);
  Exec("cut:GetComponent('PlayableDirector'):Stop()");
  EXPECT_EQ(engine_->time().timeScale(), 1);

  std::string bad = kSlowMotion;
  bad.replace(bad.find("[[0, 1], [1, 0.2]]"), 18, "[[1, 1], [0, 0.2]]");
  Make(bad);
  Frames(1);
  EXPECT_TRUE(Logged("mCurve: curve keys must be in time order"));
  EXPECT_EQ(engine_->time().timeScale(), 1);
}

TEST(GameplayFps, CountsRealTimeIntervalsAndIgnoresBadIntervals) {
  Fps none(0);
  EXPECT_EQ(none.UpdateInterval(), 0);
  EXPECT_EQ(none.m_TimeLeft, 0);
  Fps fps(0.5f);
  fps.Update(0, 1.0f / 60);  // the first frame reports at once: time left starts at 0
  EXPECT_NEAR(fps.CurrentFps(), 60, 1e-3);
  for (int i = 0; i < 29; ++i) {
    fps.Update(1, 1.0f / 30);  // the scaled time is not what counts
    if (i < 14) {
      EXPECT_NEAR(fps.CurrentFps(), 60, 1e-3) << i;  // kept until the interval is over
    }
  }
  EXPECT_NEAR(fps.CurrentFps(), 30, 0.1);
  fps.set_UpdateInterval(-1);
  EXPECT_EQ(fps.UpdateInterval(), 0.5f);
  fps.set_UpdateInterval(2);
  EXPECT_EQ(fps.CurrentFps(), 0);
  EXPECT_EQ(fps.m_Frames, 0);
}

TEST_F(PlayableTimeTest, BothFpsComponentsKeepTheLabelTheirGuiPassDraws) {
  engine::SceneObject& hud = Make(R"({"name": "Hud", "components": [
      {"type": "FpsComponent", "m_ShowFps": true},
      {"type": "RootFpsComponent", "updateInterval": 0.5}]})");
  // The test engine is a development build: the host's display hides itself.
  auto* host = hud.GetComponent<FpsComponent>();
  EXPECT_FALSE(host->m_ShowFps);
  EXPECT_EQ(host->Label().text, "");
  host->m_ShowFps = true;
  host->m_Fps = Fps(0.5f);
  auto* root = hud.GetComponent<RootFpsComponent>();
  Frames(60);  // 50 frames a second
  EXPECT_NEAR(host->m_Fps.CurrentFps(), 50, 0.01);
  const FpsLabel label = host->Label();
  EXPECT_EQ(label.text, "<color=#ffffffff><b>FPS: 50.00</b></color>");
  EXPECT_EQ(label.rect, (engine::Rect{0, 0, 140, 40}));
  EXPECT_NEAR(root->fps, 50, 0.01);
  EXPECT_GE(root->gotIntervals, 2);
  EXPECT_EQ(root->Label().text, "FPS:50.00");
  EXPECT_EQ(root->Label().rect, (engine::Rect{720, 650, 200, 200}));
  EXPECT_EQ(root->Label().fontSize, 40);
  L().SetGlobal("hud", &hud);
  EXPECT_EQ(Eval<std::string>("return hud:GetComponent('RootFpsComponent').labelText"),
            "FPS:50.00");
  EXPECT_EQ(Eval<std::string>("return hud:GetComponent('FpsComponent').labelText"),
            "<color=#ffffffff><b>FPS: 50.00</b></color>");
  EXPECT_EQ(Eval<float>("local f = Fps(0.5) f:Update(0, 0.1) return f.CurrentFps"), 10);

  // On screen: each label is a text object on the toolkit's root, over the game's windows,
  // kept in step with the rate and gone with its display.
  uikit::UiRoot& ui = uikit::Stage::Of(*engine_).root();
  auto texts = [&ui] {
    std::vector<std::string> seen;
    for (const auto& child : ui.DrawOrder()) {
      if (auto* field = dynamic_cast<uikit::UiTextField*>(child.get());
          field != nullptr && field->name() == "[FpsLabel]") {
        seen.push_back(field->text());
      }
    }
    return seen;
  };
  EXPECT_THAT(texts(), ::testing::UnorderedElementsAre("<color=#ffffffff><b>FPS: 50.00</b></color>",
                                                       "FPS:50.00"));
  engine_->Destroy(*host, true);
  engine_->Destroy(*root, true);
  Frames(1);
  EXPECT_TRUE(texts().empty());
}

}  // namespace
}  // namespace hearth
