/*
 * Drives the tweens of a UiRoot by hand: a test starts them with Tween or TweenMove, feeds time in
 * with AdvanceTweens, then compares the object's properties with values worked out on paper. No
 * real clock is involved, so each step's size decides exactly how far a tween gets. Callbacks
 * leave their mark in local counters or lists, and running_tweens shows whether the root still
 * holds work.
 */
#include "uikit/ui_tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uikit/ui_root.h"

namespace hearth::uikit {
namespace {

class UiTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_shared<UiRoot>();
    object = std::make_shared<UiObject>();
    root->AddChild(object);
    // A start with different x and y makes a swapped or skipped axis show up in the first test.
    object->set_position({0, 100});
  }
  std::shared_ptr<UiRoot> root;
  std::shared_ptr<UiObject> object;
};

TEST_F(UiTweenTest, MovesLinearlyAndCompletesOnceAtTheEnd) {
  int completed = 0;
  root->TweenMove(*object, {100, 0}, 2.0f, [&] {
    ++completed;
    root->TweenMove(*object, {0, 0}, 1.0f);  // chaining from the callback is allowed
  });
  // 0.5 s of 2 s is a quarter of the way: x goes from 0 to 25 and y from 100 to 75.
  root->AdvanceTweens(0.5f);
  EXPECT_EQ(object->position(), (Point{25, 75}));
  // Only 1.5 s are left, so this step overshoots. The surplus must not leak into the tween chained
  // by the callback, which is why the object is expected exactly at {100, 0} with one tween
  // running.
  root->AdvanceTweens(5.0f);
  EXPECT_EQ(object->position(), (Point{100, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(root->running_tweens(), 1u);
  root->AdvanceTweens(1.0f);
  EXPECT_EQ(object->position(), (Point{0, 0}));
  EXPECT_EQ(root->running_tweens(), 0u);
}

TEST_F(UiTweenTest, EachPropertyMovesOnlyItselfFromWhereItStandsWhenTheDelayEnds) {
  struct Case {
    const char* name;
    TweenProperty property;
    Point end;
    Point position;  // halfway, after 1 s of delay and 1 s of a 2 s tween
    Point scale;
    float alpha;
  };
  // 999 sits in the component a property must ignore. For "x", halfway from 20 to 40 is 30, while
  // y stays at 20.
  const Case cases[] = {
      {"position", TweenProperty::Position, {40, 40}, {30, 30}, {1, 1}, 1},
      {"x", TweenProperty::X, {40, 999}, {30, 20}, {1, 1}, 1},
      {"y", TweenProperty::Y, {999, 40}, {20, 30}, {1, 1}, 1},
      {"scale", TweenProperty::Scale, {3, 5}, {20, 20}, {2, 3}, 1},
      {"alpha", TweenProperty::Alpha, {0, 999}, {20, 20}, {1, 1}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one object, so what the previous one left behind is reset first.
    object->set_position({0, 0});
    object->set_scale({1, 1});
    object->set_alpha(1);
    auto tween = root->Tween(*object, c.property, c.end, 2.0f);
    tween->SetDelay(1.0f);
    root->AdvanceTweens(0.5f);
    object->set_position({20, 20});  // moved during the delay: the tween starts from here
    root->AdvanceTweens(0.4f);
    EXPECT_FALSE(tween->started());
    // 0.9 s of the 1 s delay have passed, so 0.1 s ends it and the remaining 1.0 s counts toward
    // the tween in the same step.
    root->AdvanceTweens(1.1f);  // the rest of the delay, then half the tween
    EXPECT_TRUE(tween->started());
    EXPECT_EQ(object->position(), c.position);
    EXPECT_EQ(object->scale(), c.scale);
    EXPECT_FLOAT_EQ(object->alpha(), c.alpha);
    root->AdvanceTweens(5.0f);
    EXPECT_TRUE(tween->finished());
  }
}

TEST_F(UiTweenTest, KillEndsWhereItIsOrAtTheEndWithTheCallback) {
  std::vector<std::string> done;
  auto stopped = root->Tween(*object, TweenProperty::X, {100, 0}, 1.0f);
  stopped->OnComplete([&] { done.push_back("stopped"); });
  root->AdvanceTweens(0.5f);
  // Without an argument the value stays at the halfway 50, and "stopped" must be missing from the
  // list compared below.
  stopped->Kill();
  EXPECT_FLOAT_EQ(object->position().x, 50);

  auto completed = root->Tween(*object, TweenProperty::Alpha, {0, 0}, 1.0f);
  completed->OnComplete([&] { done.push_back("completed"); });
  // No time has passed since the start, so alpha can reach 0 only through the kill itself.
  completed->Kill(true);
  EXPECT_FLOAT_EQ(object->alpha(), 0);
  EXPECT_EQ(done, std::vector<std::string>{"completed"});

  // By object: the root ends every tween of that object and none of another.
  auto other = std::make_shared<UiObject>();
  root->AddChild(other);
  root->Tween(*object, TweenProperty::Scale, {2, 2}, 1.0f)->OnComplete([&] {
    done.push_back("scale");
  });
  root->Tween(*other, TweenProperty::Y, {0, 10}, 1.0f);
  EXPECT_TRUE(root->IsTweening(*object));
  root->KillTweens(*object, true);
  EXPECT_FALSE(root->IsTweening(*object));
  EXPECT_TRUE(root->IsTweening(*other));
  EXPECT_EQ(object->scale(), (Point{2, 2}));
  EXPECT_EQ(done, (std::vector<std::string>{"completed", "scale"}));
  // Long enough for the 1 s tween of the other object to finish by itself, which empties the root.
  root->AdvanceTweens(2.0f);
  EXPECT_EQ(root->running_tweens(), 0u);
  EXPECT_EQ(done.size(), 2u);  // the killed tween never calls back
}

TEST_F(UiTweenTest, KilledOrOrphanedTweensEndWithoutCallback) {
  int completed = 0;
  auto killed = root->TweenMove(*object, {10, 10}, 1.0f, [&] { ++completed; });
  killed->Kill();
  // Still running when its object is disposed; the 2 s step would otherwise complete it and raise
  // the counter.
  root->TweenMove(*object, {10, 10}, 1.0f, [&] { ++completed; });
  object->Dispose();
  root->AdvanceTweens(2.0f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(root->running_tweens(), 0u);
}

TEST_F(UiTweenTest, ANegativeDurationOrStepCountsAsNothing) {
  auto instant = root->Tween(*object, TweenProperty::X, {7, 0}, -1.0f);
  // With the duration counted as 0, even a step counted as 0 is enough to finish the tween at x =
  // 7.
  root->AdvanceTweens(-3.0f);
  EXPECT_TRUE(instant->finished());
  EXPECT_FLOAT_EQ(object->position().x, 7);
}

}  // namespace
}  // namespace hearth::uikit
