// A tween list ticked by hand: the start value, delays, loops, speed-based durations, kills,
// pausing, callbacks that change the list while it is ticked, and tweens whose target died.
#include "tween/tweens.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace hearth::tween {
namespace {

class TweensTest : public ::testing::Test {
 protected:
  TweensTest() { captured.Attach(log); }

  // A tween of `value` to end; Linear unless the test says otherwise.
  TweenHandle Move(float end, float duration, Ease ease = Ease::Linear) {
    return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(ease);
  }
  void Tick(float seconds) { tweens.Tick(seconds, seconds); }

  engine::Logger log{{}, false};
  hearth::testing::LogCapture captured;
  Tweens tweens{&log};
  float value = 0;
};

TEST_F(TweensTest, StartsFromTheValueAtTheFirstTickOnOutQuadByDefault) {
  auto tween = Move(10, 1, Ease::Unset);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsStarted());
  value = 4;  // moved before the tween ran: it starts from here
  Tick(0.5f);
  EXPECT_TRUE(tween.IsStarted());
  EXPECT_FLOAT_EQ(value, 4 + 6 * 0.75f);
  Tick(0.5f);
  EXPECT_EQ(value, 10);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(tweens.active_count(), 0);
}

TEST_F(TweensTest, ADelayWaitsThenTheRestOfTheStepRunsFromTheValueThen) {
  auto tween = Move(10, 1).SetDelay(1);
  Tick(0.6f);
  EXPECT_FALSE(tween.IsStarted());
  EXPECT_EQ(value, 0);
  value = 5;
  Tick(0.6f);  // 0.4 s of delay left, then 0.2 s of the tween from 5
  EXPECT_TRUE(tween.IsStarted());
  EXPECT_NEAR(value, 6, 1e-5);
  tween.SetDelay(3);  // too late: it has started
  Tick(0.8f);
  EXPECT_EQ(value, 10);
}

TEST_F(TweensTest, LoopsRestartGoBackAndForthOrGoOnFromTheirEnd) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<float, float>> steps;  // (tick, value after it)
  };
  // 0 to 10 over 1 s per cycle.
  const Case cases[] = {
      {"restart", 3, LoopType::Restart, {{0.5f, 5}, {1.0f, 5}, {0.25f, 7.5f}, {5, 10}}},
      {"yoyo", 3, LoopType::Yoyo, {{0.5f, 5}, {1.0f, 5}, {0.25f, 2.5f}, {5, 10}}},
      {"yoyo, even count ends on the start", 2, LoopType::Yoyo, {{1.5f, 5}, {5, 0}}},
      {"incremental", 3, LoopType::Incremental, {{0.5f, 5}, {1.0f, 15}, {0.25f, 17.5f}, {5, 30}}},
      // One step over several cycles lands in the right one.
      {"restart, big step", 3, LoopType::Restart, {{2.25f, 2.5f}}},
      {"yoyo, big step", 3, LoopType::Yoyo, {{1.25f, 7.5f}, {1.0f, 2.5f}}},
      {"incremental, big step", 3, LoopType::Incremental, {{2.25f, 22.5f}}},
      {"0 loops is once", 0, LoopType::Yoyo, {{0.5f, 5}, {0.5f, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0;
    int completed = 0;
    auto tween = Move(10, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    for (const auto& [step, expected] : c.steps) {
      Tick(step);
      EXPECT_NEAR(value, expected, 1e-4) << "after " << step;
    }
    Tick(10);
    EXPECT_EQ(completed, tween.IsActive() ? 0 : 1);
    tween.Kill();
  }
}

TEST_F(TweensTest, EndlessLoopsNeverCompleteButCompleteOnTheCurrentCyclesEnd) {
  int completed = 0;
  auto tween = Move(10, 1).SetLoops(-1, LoopType::Incremental).OnComplete([&] { ++completed; });
  for (int i = 0; i < 250; ++i) Tick(0.1f);  // 25 cycles
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(completed, 0);
  Tick(0.05f);
  EXPECT_GT(value, 250);
  tween.Kill(true);
  EXPECT_NEAR(value, 260, 1e-2);
  EXPECT_EQ(completed, 1);
  tween.Complete();  // already over
  EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, SpeedBasedTweensTakeTheirTimeFromTheDistanceAtTheStart) {
  value = 2;
  auto tween = Move(12, 5).SetSpeedBased();  // 10 units at 5 per second
  Tick(1);
  EXPECT_FLOAT_EQ(value, 7);
  Tick(1);
  EXPECT_EQ(value, 12);
  EXPECT_FALSE(tween.IsActive());

  // The distance counts from where the value is when the delay ends.
  value = 0;
  Move(10, 5).SetSpeedBased().SetDelay(1);
  Tick(0.5f);
  value = 5;
  Tick(0.5f + 0.5f);  // the delay's rest, then half of the 1 s that 5 units take
  EXPECT_FLOAT_EQ(value, 7.5f);

  engine::Vector2 point{0, 0};
  tweens
      .To<engine::Vector2>([&] { return point; }, [&](engine::Vector2 p) { point = p; }, {3, 4}, 10)
      .SetEase(Ease::Linear)
      .SetSpeedBased();
  engine::Quaternion turn{1, 0, 0, 0};
  tweens
      .To<engine::Quaternion>([&] { return turn; }, [&](engine::Quaternion q) { turn = q; },
                              glm::angleAxis(glm::radians(90.0f), engine::Vector3{0, 0, 1}), 45)
      .SetEase(Ease::Linear)
      .SetSpeedBased();  // degrees per second
  Tick(0.25f);
  EXPECT_NEAR(point.x, 1.5f, 1e-5);  // 5 units at 10 per second: half way
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 11.25f, 1e-3);

  // No distance, or no speed: over at once.
  tweens.KillAll();
  value = 3;
  auto still = Move(3, 5).SetSpeedBased();
  auto stopped = Move(9, 0).SetSpeedBased();
  Tick(0);
  EXPECT_FALSE(still.IsActive());
  EXPECT_FALSE(stopped.IsActive());
  EXPECT_EQ(value, 9);
}

TEST_F(TweensTest, KillStopsWhereItIsOrCompletesOnceAtTheEnd) {
  int completed = 0;
  auto stopped = Move(10, 1).OnComplete([&] { ++completed; });
  Tick(0.3f);
  stopped.Kill();
  EXPECT_FALSE(stopped.IsActive());
  Tick(1);
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_EQ(completed, 0);

  auto done = Move(20, 1).OnComplete([&] { ++completed; });
  done.Kill(true);
  EXPECT_EQ(value, 20);  // never ticked: its start was read for the kill
  EXPECT_EQ(completed, 1);
  done.Kill(true);
  done.Complete();
  EXPECT_EQ(completed, 1);

  // Completing in the delay reads the start value then: an even yoyo ends there.
  value = 7;
  Move(50, 1).SetDelay(5).SetLoops(2, LoopType::Yoyo).Complete();
  EXPECT_EQ(value, 7);
}

TEST_F(TweensTest, KillAllCountsTheActiveTweensAndRunsTheirCompletionsWhenAsked) {
  std::vector<std::string> done;
  float other = 0;
  Move(10, 1).OnComplete([&] { done.push_back("a"); });
  tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 4, 1).OnComplete([&] {
    done.push_back("b");
    // A tween a completion starts keeps running.
    Move(-1, 1);
  });
  Move(3, 1).Kill();
  EXPECT_EQ(tweens.active_count(), 2);
  EXPECT_EQ(tweens.KillAll(true), 2);
  EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(value, 10);
  EXPECT_EQ(other, 4);
  EXPECT_EQ(tweens.active_count(), 1);
  EXPECT_EQ(tweens.KillAll(), 1);
  EXPECT_EQ(tweens.KillAll(), 0);
}

TEST_F(TweensTest, PausedTweensHoldTheirTimeAndTheirDelay) {
  auto tween = Move(10, 1).SetDelay(0.5f);
  tween.Pause();
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  Tick(5);
  EXPECT_FALSE(tween.IsStarted());
  tween.Play();
  EXPECT_TRUE(tween.IsPlaying());
  Tick(1);
  EXPECT_FLOAT_EQ(value, 5);
  tween.Kill();
  EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweensTest, CallbacksMayKillAndStartTweensWhileTheListIsTicked) {
  float b_value = 0;
  float c_value = 0;
  TweenHandle a, b, c, started;
  c = tweens.To<float>([&] { return c_value; }, [&](float v) { c_value = v; }, 10, 1)
          .SetEase(Ease::Linear);
  a = Move(10, 1).OnUpdate([&] {
    c.Kill();      // ticked already this time
    b.Kill(true);  // not yet: it completes from here and is skipped
    started = Move(100, 1);
    a.Kill();  // itself
  });
  b = tweens.To<float>([&] { return b_value; }, [&](float v) { b_value = v; }, 10, 1);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 5);  // a wrote before its callback killed it
  EXPECT_FLOAT_EQ(c_value, 5);
  EXPECT_EQ(b_value, 10);
  EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive());
  EXPECT_TRUE(started.IsStarted() == false && started.IsActive());  // runs from the next tick
  EXPECT_EQ(tweens.active_count(), 1);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 5 + 95 * 0.5f);
}

TEST_F(TweensTest, ACallbackThatKillsAllInTheTickEndsEveryTweenOnce) {
  std::vector<int> completions(4, 0);
  std::vector<TweenHandle> handles;
  for (int i = 0; i < 4; ++i) {
    handles.push_back(Move(10, 1).OnComplete([&completions, i] { ++completions[i]; }));
  }
  handles[1].OnUpdate([&] { EXPECT_EQ(tweens.KillAll(true), 4); });
  Tick(0.5f);
  EXPECT_EQ(completions, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(tweens.active_count(), 0);
  Tick(0.5f);  // a tick from inside a callback, or after, finds nothing to do twice
  EXPECT_EQ(completions, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(TweensTest, CompletionsChainAndOnUpdateMayReplaceOrClearItself) {
  int first = 0;
  int second = 0;
  TweenHandle tween = Move(10, 1).OnComplete([&] { Move(0, 1); });
  tween.OnUpdate([&] {
    ++first;
    tween.OnUpdate([&] {
      ++second;
      tween.OnUpdate(nullptr);
    });
  });
  Tick(0.25f);
  Tick(0.25f);
  Tick(0.25f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  Tick(0.25f);  // completes; the chained tween starts from 10 on the next tick
  EXPECT_EQ(value, 10);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweensTest, ATweenWhoseTargetDiedEndsWithoutItsCompletion) {
  hearth::testing::TempDir folder;
  auto engine = hearth::testing::MakeTestEngine(folder.path());
  engine::SceneObject& object = engine->CreateObject("Target");
  engine::Handle<engine::SceneObject> target(&object);

  int completed = 0;
  auto counted = [&] { ++completed; };
  // A setter that reaches through a handle of a destroyed object.
  auto through = tweens.To<float>([] { return 0.0f; },
                                  [target](float v) {
                                    target->transform().set_localPosition({v, 0, 0});
                                  },
                                  1, 1);
  through.OnComplete(counted);
  // An explicit target: nothing is written once it is gone.
  auto targeted = Move(10, 1).SetTarget(target).OnComplete(counted);
  auto nulled = Move(10, 1).SetTarget(engine::Handle<engine::Object>()).OnComplete(counted);
  Tick(0.25f);
  EXPECT_FALSE(nulled.IsActive());
  EXPECT_FLOAT_EQ(value, 2.5f);
  engine->Destroy(object, true);
  Tick(0.25f);
  EXPECT_FALSE(through.IsActive());
  EXPECT_FALSE(targeted.IsActive());
  EXPECT_FLOAT_EQ(value, 2.5f);
  // Killing with completion finds the target gone as well.
  engine::SceneObject& other = engine->CreateObject("Other");
  auto late =
      Move(10, 1).SetTarget(engine::Handle<engine::SceneObject>(&other)).OnComplete(counted);
  engine->Destroy(other, true);
  late.Kill(true);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(captured.CountType(engine::LogType::Exception), 0);
}

TEST_F(TweensTest, AFailingTweenIsLoggedAndEndsWhileTheOthersRunOn) {
  int completed = 0;
  auto broken = tweens.To<float>([] { return 0.0f; },
                                 [](float) { throw std::runtime_error("no such field"); }, 1, 1);
  auto bad_start =
      tweens.To<float>([]() -> float { throw std::runtime_error("no start"); }, [](float) {}, 1, 1);
  Move(10, 1).OnComplete([&] {
    ++completed;
    throw std::runtime_error("bad completion");
  });
  Tick(0.5f);
  EXPECT_FALSE(broken.IsActive());
  EXPECT_FALSE(bad_start.IsActive());
  EXPECT_FLOAT_EQ(value, 5);
  Tick(0.5f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(captured.Count(engine::LogType::Exception, {"tween", "no such field"}), 1);
  EXPECT_EQ(captured.Count(engine::LogType::Exception, {"tween", "no start"}), 1);
  EXPECT_EQ(captured.Count(engine::LogType::Exception, {"tween", "bad completion"}), 1);
}

TEST_F(TweensTest, NoDurationOrAWrongOneEndsAtTheFirstTick) {
  for (float duration : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(duration);
    value = 0;
    int completed = 0;
    auto tween = Move(8, duration).OnComplete([&] { ++completed; });
    Tick(-1);  // a negative step counts as none
    EXPECT_EQ(value, 8);
    EXPECT_EQ(completed, 1);
  }
  // Endless loops without duration show their cycle's end on every tick and never complete.
  auto endless = Move(1, 0).SetLoops(-1, LoopType::Incremental);
  value = 0;
  Tick(0.1f);
  Tick(0.1f);
  EXPECT_TRUE(endless.IsActive());
  EXPECT_EQ(value, 2);
}

TEST_F(TweensTest, HandlesFollowTheirTweensThroughCompactionAndNeverAReusedSlot) {
  float a = 0, c = 0;
  auto first = tweens.To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 1);
  auto gone = Move(10, 1);
  auto third = tweens.To<float>([&] { return c; }, [&](float v) { c = v; }, 3, 1);
  gone.Kill();
  Tick(0);                  // the list compacts: the third tween moves into the second's place
  auto fresh = Move(7, 1);  // and may take the killed tween's slot
  EXPECT_FALSE(gone.IsActive());
  gone.Kill(true);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_EQ(value, 0);
  third.Complete();
  EXPECT_EQ(c, 3);
  EXPECT_EQ(a, 0);
  EXPECT_TRUE(first.IsActive());
}

TEST_F(TweensTest, TweensMadeWhileOthersAreKilledInATickCanBeKilledAtOnce) {
  // Inside the tick, a callback makes a tween and completes it at once; its setter makes more.
  std::vector<TweenHandle> made;
  float inner = 0;
  Move(1, 1).OnUpdate([&] {
    auto quick = tweens.To<float>([&] { return inner; },
                                  [&](float v) {
                                    inner = v;
                                    for (int i = 0; i < 50; ++i) made.push_back(Move(2, 1));
                                  },
                                  9, 1);
    quick.Kill(true);
    EXPECT_FALSE(quick.IsActive());
  });
  Tick(0.5f);
  EXPECT_EQ(inner, 9);
  EXPECT_EQ(made.size(), 50u);
  EXPECT_EQ(tweens.active_count(), 51);
  EXPECT_EQ(tweens.KillAll(), 51);
}

TEST_F(TweensTest, HandlesOfEndedTweensDoNothing) {
  TweenHandle empty;
  EXPECT_FALSE(empty.IsActive());
  empty.SetEase(Ease::InBack).SetDelay(1).OnComplete([] { FAIL(); }).Kill(true);
  auto tween = Move(10, 1);
  const TweenHandle copy = tween;
  EXPECT_TRUE(copy == tween);
  tween.Kill();
  int calls = 0;
  tween.OnComplete([&] { ++calls; }).Complete();
  tween.Play();
  EXPECT_FALSE(copy.IsActive());
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace hearth::tween
