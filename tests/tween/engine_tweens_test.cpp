// The engine's own list: ticked once per frame after Update, on scaled time or on unscaled time
// for tweens set so, one list per engine.
#include <gtest/gtest.h>

#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "support/test_engine.h"
#include "tween/tweens.h"

namespace hearth::tween {
namespace {

// Notes the value in Update and in LateUpdate of each frame.
class ValueWatcher final : public engine::Behaviour {
 public:
  ValueWatcher(engine::SceneObject& owner, const float* value) : Behaviour(owner), value_(value) {}
  void Update() override { in_update.push_back(*value_); }
  void LateUpdate() override { in_late_update.push_back(*value_); }
  std::vector<float> in_update;
  std::vector<float> in_late_update;

 private:
  // Not owned: the float must outlive the frames the watcher runs in.
  const float* value_;
};

class EngineTweensTest : public ::testing::Test {
 protected:
  // Each frame lasts 0.25 s. folder_ is declared before engine_ because this initializer uses its
  // path, and so that the engine is destroyed first.
  EngineTweensTest() : engine_(hearth::testing::MakeTestEngine(folder_.path(), 0.25)) {}

  // The tween keeps a reference to value, so value has to live as long as the tween is ticked. It
  // moves linearly over 1 s, a quarter of the way per unscaled 0.25 s frame.
  TweenHandle Move(float& value, float end) {
    return Tweens::Of(*engine_)
        .To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, 1)
        .SetEase(Ease::Linear);
  }

  hearth::testing::TempDir folder_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(EngineTweensTest, TicksOncePerFrameBetweenUpdateAndLateUpdate) {
  float value = 0;
  auto& watcher = engine_->CreateObject("Watcher").AddComponent<ValueWatcher>(&value);
  engine_->RunFrame();  // the watcher starts
  Move(value, 1);
  engine_->RunFrame();
  engine_->RunFrame();
  // The first 0 is from the frame before the tween was made. In the second frame Update still sees
  // 0 and LateUpdate 0.25, so the tick fell between them.
  EXPECT_EQ(watcher.in_update, (std::vector<float>{0, 0, 0.25f}));
  EXPECT_EQ(watcher.in_late_update, (std::vector<float>{0, 0.25f, 0.5f}));
  EXPECT_EQ(&Tweens::Of(*engine_), &Tweens::Of(*engine_));
}

TEST_F(EngineTweensTest, UnscaledTweensRunWhileTimeScaleIsZero) {
  engine_->time().set_timeScale(0);
  float scaled = 0;
  float unscaled = 0;
  auto held = Move(scaled, 1);
  auto running = Move(unscaled, 1).SetUpdate(true);
  engine_->RunFrame();
  engine_->RunFrame();
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  EXPECT_TRUE(held.IsStarted());  // it started, it just does not move
  engine_->time().set_timeScale(2);
  engine_->RunFrame();
  // One frame at scale 2 is 0.5 s of scaled time, while the unscaled tween adds just 0.25 to its
  // 0.5.
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(EngineTweensTest, EachEngineTicksItsOwnList) {
  hearth::testing::TempDir other_folder;
  auto other = hearth::testing::MakeTestEngine(other_folder.path(), 0.5);
  float here = 0;
  float there = 0;
  Move(here, 1);
  // The other engine runs no frame here, so this value must stay at 0 while the tween remains
  // active.
  Tweens::Of(*other).To<float>([&] { return there; }, [&](float v) { there = v; }, 1, 1);
  engine_->RunFrame();
  EXPECT_FLOAT_EQ(here, 0.25f);
  EXPECT_EQ(there, 0);
  EXPECT_EQ(Tweens::Of(*other).active_count(), 1);
  // Counts and kills this engine's one tween; the other list must keep its own.
  EXPECT_EQ(Tweens::Of(*engine_).KillAll(), 1);
  EXPECT_EQ(Tweens::Of(*other).active_count(), 1);
}

}  // namespace
}  // namespace hearth::tween
