/*
 * Drives tweens by hand through the root's AdvanceTweens, with no real clock, and checks
 * positions, callback counts and how many tweens are still running.
 */
#include "uikit/move_tween.h"

#include <gtest/gtest.h>

#include "uikit/ui_root.h"

namespace hearth::uikit {
namespace {

TEST(MoveTweenTest, MovesLinearlyAndCompletesOnceAtTheEnd) {
  auto root = std::make_shared<UiRoot>();
  auto object = std::make_shared<UiObject>();
  root->AddChild(object);
  object->set_position({0, 100});
  int completed = 0;
  root->TweenMove(*object, {100, 0}, 2.0f, [&] {
    ++completed;
    root->TweenMove(*object, {0, 0}, 1.0f);  // chaining from the callback is allowed
  });
  root->AdvanceTweens(0.5f);
  // A quarter of the 2 s has passed: x = 0 + 25, y = 100 - 25.
  EXPECT_EQ(object->position(), (Point{25, 75}));
  // Overshoots the end by 3.5 s. The object stops on the end value, and the tween chained in the
  // callback gets none of the surplus.
  root->AdvanceTweens(5.0f);
  EXPECT_EQ(object->position(), (Point{100, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(root->running_tweens(), 1u);
  root->AdvanceTweens(1.0f);
  EXPECT_EQ(object->position(), (Point{0, 0}));
  EXPECT_EQ(root->running_tweens(), 0u);
}

TEST(MoveTweenTest, KilledOrOrphanedTweensEndWithoutCallback) {
  auto root = std::make_shared<UiRoot>();
  auto object = std::make_shared<UiObject>();
  root->AddChild(object);
  int completed = 0;
  auto killed = root->TweenMove(*object, {10, 10}, 1.0f, [&] { ++completed; });
  killed->Kill();
  root->TweenMove(*object, {10, 10}, 1.0f, [&] { ++completed; });
  object->Dispose();
  root->AdvanceTweens(2.0f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(root->running_tweens(), 0u);
}

}  // namespace
}  // namespace hearth::uikit
