/*
 * Checks TimerHelper, a set of four dials of 256 slots that is fed frame lengths, cuts them into
 * 20 ms ticks and runs the timers that fall due. The first tests pin down where a delay lands and
 * how many ticks a frame yields; the next ones cover re-arming, deletion and throwing handlers,
 * then init, release and extreme deltas. The last part feeds one seeded Script to TimerHelper and
 * to PlainWheelSet, a simple model of the same algorithm, and compares the traces entry by entry.
 * A wheel set needs init before add, which Ready takes care of.
 */
#include "host/timers/timer_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace hearth {
namespace {

using Handler = TimerHelper::Handler;

// Feeds exactly one tick per call: the tick length itself always leaves an empty pile.
void feedTicks(TimerHelper& wheel, int ticks) {
  for (int i = 0; i < ticks; ++i) wheel.tick(wheel.tickSecs());
}

struct Ready {
  Ready() { wheel.init(); }
  TimerHelper wheel;
};

// ---- serials, placement and the clock ----

TEST(TimerHelperTest, SerialsStartAtOneAndCountOnAcrossDeletions) {
  // A deleted serial is not handed out again, and both add overloads draw from the same counter.
  // Serials 3 and 4 are the two left at the end.
  Ready r;
  auto never = [](int32_t) { return false; };
  EXPECT_EQ(r.wheel.add(100, 0, never), 1);
  EXPECT_EQ(r.wheel.add(100, 0, never), 2);
  r.wheel.del(2);
  r.wheel.del(1);
  EXPECT_EQ(r.wheel.add(100, 0, never), 3);
  EXPECT_EQ(r.wheel.add(5, [](int32_t) {}), 4);
  EXPECT_EQ(r.wheel.Count(), 2);
}

struct DueCase {
  int32_t delay;
  int expectedTick;  // 1 = the first tick after the add
};

void PrintTo(const DueCase& c, std::ostream* os) {
  *os << "delay " << c.delay;
}

class TimerHelperDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(TimerHelperDueTest, FallsDueAtTheTickTheDialsGive) {
  Ready r;
  int ranAt = 0;
  int tick = 0;
  r.wheel.add(GetParam().delay, 0, [&](int32_t) {
    ranAt = tick;
    return false;
  });
  while (ranAt == 0 && tick < GetParam().expectedTick + 5) {
    ++tick;
    r.wheel.tick(r.wheel.tickSecs());
  }
  EXPECT_EQ(ranAt, GetParam().expectedTick) << "delay " << GetParam().delay;
  EXPECT_EQ(r.wheel.Count(), 0);
}

// Example for 6000: it waits in the first slot of dial 1 until tick 256 wraps dial 0. The clock
// then reads 5119 ms, 881 ms remain, and 881 / 20 = 44 slots past the head means tick 257 + 44 =
// 301.
INSTANTIATE_TEST_SUITE_P(Delays, TimerHelperDueTest,
                         ::testing::Values(
                             // Dial 0: delay / 20 slots past the head, taken one tick later.
                             DueCase{0, 1}, DueCase{19, 1}, DueCase{-500, 1}, DueCase{20, 2},
                             DueCase{39, 2}, DueCase{40, 3}, DueCase{5100, 256}, DueCase{5119, 256},
                             // Dial 1: handed down when dial 0 wraps, then placed again by what
                             // remains. The float clock reads 5119 ms after 256 ticks, so 10219 ms
                             // has 5100 ms left there and goes to the last slot of dial 0.
                             DueCase{5120, 257}, DueCase{6000, 301}, DueCase{10219, 512},
                             DueCase{10220, 513}, DueCase{15339, 767}));

struct FeedCase {
  std::vector<float> deltas;
  int expectedTicks;
  float expectedPile;
};

void PrintTo(const FeedCase& c, std::ostream* os) {
  *os << "deltas";
  for (float d : c.deltas) *os << ' ' << d;
}

class TimerHelperFeedTest : public ::testing::TestWithParam<FeedCase> {};

TEST_P(TimerHelperFeedTest, ConsumesWholeTicksAndKeepsTheRest) {
  // One one-shot timer per tick slot: the number that ran is the number of ticks consumed.
  Ready r;
  int ran = 0;
  // Timer i sits i slots ahead and is taken by tick i + 1, so 0.05 s gives two ticks, runs the
  // timers at 0 and 20 ms and leaves 0.01 s. Returning true does not repeat them, as their cycle
  // is 0.
  for (int i = 0; i < 200; ++i) {
    r.wheel.add(i * 20, 0, [&](int32_t) {
      ++ran;
      return true;
    });
  }
  float fed = 0;
  for (float delta : GetParam().deltas) {
    r.wheel.tick(delta);
    fed += delta;
  }
  EXPECT_EQ(ran, GetParam().expectedTicks);
  EXPECT_NEAR(r.wheel.pendingSecs(), GetParam().expectedPile, 1e-6f);
  EXPECT_FLOAT_EQ(r.wheel.clockSecs(), fed);
}

INSTANTIATE_TEST_SUITE_P(
    Deltas, TimerHelperFeedTest,
    ::testing::Values(FeedCase{{0.05f}, 2, 0.01f}, FeedCase{{0.019f}, 0, 0.019f},
                      FeedCase{{0.019f, 0.019f}, 1, 0.018f},
                      // The tick is 20 * 0.001f in single precision, a hair above 0.02f.
                      FeedCase{{0.02f}, 0, 0.02f}, FeedCase{{0.0f, 0.0f}, 0, 0.0f},
                      FeedCase{{1.0f / 60, 1.0f / 60, 1.0f / 60}, 2, 0.01f}));

TEST(TimerHelperTest, TickLengthIsTwentyMillisecondsInSinglePrecision) {
  Ready r;
  EXPECT_EQ(r.wheel.tickSecs(), 20 * 0.001f);
  // Two ticks are consumed here, 40 ms, yet the clock shows 49: it follows the time fed, pile
  // included, and is cut to whole milliseconds.
  r.wheel.tick(0.0499f);
  EXPECT_EQ(r.wheel.clockMsec(), static_cast<int32_t>(0.0499f * 1000.0f));
}

TEST(TimerHelperTest, FirstShortFrameRunsNothingEvenAtDelayZero) {
  Ready r;
  int ran = 0;
  r.wheel.add(0, 0, [&](int32_t) { return ++ran, false; });
  r.wheel.tick(0.019f);
  EXPECT_EQ(ran, 0);
  r.wheel.tick(0.019f);
  EXPECT_EQ(ran, 1);
}

TEST(TimerHelperTest, PlacesByTheDialFormula) {
  struct Case {
    int32_t dialSize;
    int32_t delay;
    int expectedSlot;
  };
  const Case cases[] = {
      {20, 0, 0},       {20, 19, 0},           {20, 20, 1},
      {20, 5100, 255},  {20, 5119, 255},       {5120, 5120, 0},
      {5120, 10219, 0}, {5120, 10220, 1},      {5120, 15339, 1},
      {5120, 15340, 2}, {1310720, 1310720, 0}, {335544320, std::numeric_limits<int32_t>::max(), 5},
  };
  for (const Case& c : cases) {
    TimerHelper::Wheel dial(c.dialSize, 20);
    // A head other than 0 makes the slot index wrap: 255 slots ahead of 3 is 258, which is slot 2.
    dial.head = 3;
    TimerHelper::Timer tm;
    // The slot is (delay + 20 - dialSize) / dialSize past the head. On the 5120 ms dial 10219
    // gives 5119 / 5120 = 0 and 10220 gives 5120 / 5120 = 1.
    dial.add(c.delay, &tm);
    const int slot = tm.container;  // dial index 0: the slot index itself
    EXPECT_EQ(slot, (3 + c.expectedSlot) % 256) << c.dialSize << " / " << c.delay;
    // The timer is on the stack and dies before the dial, so it has to leave the slot's list
    // first.
    TimerHelper::TimerList::unlink(&tm);
  }
  EXPECT_EQ(TimerHelper::Wheel(20, 20).timeRange, 5120);
  EXPECT_EQ(TimerHelper::Wheel(5120, 20).timeRange, 1310720);
  EXPECT_EQ(TimerHelper::Wheel(1310720, 20).timeRange, 335544320);
  // The last dial's range overflows 32 bits to 0 and never takes a timer by range.
  EXPECT_EQ(TimerHelper::Wheel(335544320, 20).timeRange, 0);
}

// ---- running, re-arming and deleting ----

TEST(TimerHelperTest, OneShotRunsOnceEvenWhenItsHandlerReturnsTrue) {
  Ready r;
  int ranRepeating = 0;
  int ranAction = 0;
  r.wheel.add(30, 0, [&](int32_t) { return ++ranRepeating, true; });
  const int32_t sn = r.wheel.add(30, [&](int32_t got) {
    EXPECT_EQ(got, 2);
    ++ranAction;
  });
  EXPECT_EQ(sn, 2);
  EXPECT_EQ(r.wheel.Count(), 2);
  feedTicks(r.wheel, 100);
  EXPECT_EQ(ranRepeating, 1);
  EXPECT_EQ(ranAction, 1);
  EXPECT_EQ(r.wheel.Count(), 0);
}

TEST(TimerHelperTest, RepeatingTimerRunsEveryCycleUntilItsHandlerSaysStop) {
  Ready r;
  std::vector<int32_t> runs;
  const int32_t sn = r.wheel.add(100, 100, [&](int32_t) {
    runs.push_back(r.wheel.clockMsec());
    return runs.size() < 5;
  });
  for (int frame = 0; frame < 120; ++frame) r.wheel.tick(1.0f / 60);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_GE(runs[0], 100);
  for (size_t i = 1; i < runs.size(); ++i) {
    // Measured from the run, so a tick and a frame of lateness add to the period.
    EXPECT_GE(runs[i] - runs[i - 1], 100);
    EXPECT_LE(runs[i] - runs[i - 1], 100 + 20 + 17);
  }
  EXPECT_EQ(r.wheel.Count(), 0);
  r.wheel.del(sn);  // finished: ignored
  EXPECT_EQ(r.wheel.Count(), 0);
}

TEST(TimerHelperTest, DeletingAnotherDueTimerFromAHandlerKeepsItFromRunning) {
  Ready r;
  std::vector<int32_t> order;
  int32_t b = 0;
  const int32_t a = r.wheel.add(0, 0, [&](int32_t sn) {
    order.push_back(sn);
    r.wheel.del(b);
    return false;
  });
  b = r.wheel.add(0, 100, [&](int32_t sn) { return order.push_back(sn), true; });
  const int32_t c = r.wheel.add(0, 0, [&](int32_t sn) { return order.push_back(sn), false; });
  // All three fall due on the same tick, so b is already waiting to run when a deletes it, and c
  // behind it must still run. Ten ticks, 200 ms, also outlast b's cycle of 100.
  feedTicks(r.wheel, 10);
  EXPECT_EQ(order, (std::vector<int32_t>{a, c}));
  EXPECT_EQ(r.wheel.Count(), 0);
}

TEST(TimerHelperTest, DeletingItselfAndReturningTrueEndsTheTimer) {
  Ready r;
  int ran = 0;
  r.wheel.add(0, 20, [&](int32_t sn) {
    ++ran;
    r.wheel.del(sn);
    return true;
  });
  feedTicks(r.wheel, 1);
  EXPECT_EQ(r.wheel.Count(), 0);
  // 600 ticks turn dial 0 more than twice, so a timer still linked in one of its slots would show
  // up.
  feedTicks(r.wheel, 600);
  EXPECT_EQ(ran, 1);
}

TEST(TimerHelperTest, TimersArmedDuringTheRunWaitForALaterCall) {
  Ready r;
  int repeats = 0;
  int children = 0;
  r.wheel.add(0, 1, [&](int32_t) {
    ++repeats;
    r.wheel.add(-10, 0, [&](int32_t) { return ++children, false; });
    return true;
  });
  // Due timers are collected over all the ticks first and run afterwards. What a handler arms
  // lands on the dials after the heads have moved and needs another tick, so even a 1 ms cycle
  // runs once per call.
  r.wheel.tick(1.0f);  // about fifty ticks in one call
  EXPECT_EQ(repeats, 1);
  EXPECT_EQ(children, 0);
  r.wheel.tick(0.0f);  // no tick: nothing new can fall due
  EXPECT_EQ(children, 0);
  r.wheel.tick(r.wheel.tickSecs());
  // The second run of the parent arms a second child; only the first one has fallen due.
  EXPECT_EQ(repeats, 2);
  EXPECT_EQ(children, 1);
}

TEST(TimerHelperTest, SixSecondTimerIsHandedDownAndRunsAfterSixSeconds) {
  Ready r;
  int32_t ranAt = -1;
  r.wheel.add(6000, 0, [&](int32_t) { return ranAt = r.wheel.clockMsec(), false; });
  for (int frame = 0; frame < 60 * 7 && ranAt < 0; ++frame) r.wheel.tick(1.0f / 60);
  EXPECT_GE(ranAt, 6000);
  EXPECT_LE(ranAt, 6000 + 20 + 17);
}

TEST(TimerHelperTest, LongDelaysOnTheCoarseDialsRunOnceTheirTimeIsFed) {
  struct Case {
    int32_t delay;
    float feed;
  };
  // Dial 2 (over 21.8 min) and dial 3 (over 93.2 h), fed in large frames.
  const Case cases[] = {{2000000, 10.0f}, {2000000, 500.0f}, {400000000, 10000.0f}};
  for (const Case& c : cases) {
    Ready r;
    int32_t ranAt = -1;
    int ran = 0;
    r.wheel.add(c.delay, 0, [&](int32_t) { return ranAt = r.wheel.clockMsec(), ++ran, false; });
    const int frames = static_cast<int>(c.delay / 1000.0 / c.feed) + 3;
    for (int frame = 0; frame < frames; ++frame) r.wheel.tick(c.feed);
    EXPECT_EQ(ran, 1) << c.delay;
    EXPECT_GE(ranAt, c.delay - 1) << c.delay;
    EXPECT_LT(ranAt, c.delay + static_cast<int32_t>(c.feed * 1000) + 20) << c.delay;
  }
}

TEST(TimerHelperTest, AThrowingHandlerEndsTheCallAndStaysCountedUntilDeleted) {
  Ready r;
  std::vector<char> ran;
  r.wheel.add(0, 0, [&](int32_t) { return ran.push_back('a'), false; });
  const int32_t b = r.wheel.add(0, 20, [&](int32_t) -> bool {
    ran.push_back('b');
    throw std::runtime_error("script error");
  });
  r.wheel.add(0, 0, [&](int32_t) { return ran.push_back('c'), false; });
  // The exception leaves tick with c still on the due list. b has been taken off that list but not
  // out of the count, so a caller that catches the error has to delete b to be rid of it.
  EXPECT_THROW(r.wheel.tick(r.wheel.tickSecs()), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<char>{'a', 'b'}));
  EXPECT_EQ(r.wheel.Count(), 2);  // b and c
  r.wheel.tick(0.0f);             // the rest of the due list runs without a tick
  EXPECT_EQ(ran, (std::vector<char>{'a', 'b', 'c'}));
  feedTicks(r.wheel, 50);  // b is not armed again
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_EQ(r.wheel.Count(), 1);
  r.wheel.del(b);
  EXPECT_EQ(r.wheel.Count(), 0);
}

TEST(TimerHelperTest, UnknownAndFinishedSerialsAreIgnored) {
  Ready r;
  int ran = 0;
  const int32_t sn = r.wheel.add(40, 0, [&](int32_t) { return ++ran, false; });
  r.wheel.del(0);
  r.wheel.del(-7);
  r.wheel.del(sn + 1);
  EXPECT_EQ(r.wheel.Count(), 1);
  r.wheel.del(sn);
  r.wheel.del(sn);
  feedTicks(r.wheel, 10);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(r.wheel.Count(), 0);
}

TEST(TimerHelperTest, TwoWheelSetsKeepTheirOwnSerialsAndClocks) {
  Ready scaled;
  Ready unscaled;
  int ranScaled = 0;
  int ranUnscaled = 0;
  for (int i = 0; i < 5; ++i) {
    scaled.wheel.add(100, 0, [&](int32_t) { return ++ranScaled, false; });
    unscaled.wheel.add(100, 0, [&](int32_t) { return ++ranUnscaled, false; });
  }
  scaled.wheel.del(5);
  EXPECT_EQ(scaled.wheel.Count(), 4);
  EXPECT_EQ(unscaled.wheel.Count(), 5);
  for (int frame = 0; frame < 30; ++frame) {
    scaled.wheel.tick(0.0f);  // time scale zero
    unscaled.wheel.tick(1.0f / 60);
  }
  EXPECT_EQ(ranScaled, 0);
  EXPECT_EQ(ranUnscaled, 5);
  EXPECT_EQ(scaled.wheel.clockMsec(), 0);
}

// ---- life cycle and hostile input ----

TEST(TimerHelperTest, NothingWorksBeforeInitAndAfterRelease) {
  TimerHelper wheel;
  EXPECT_EQ(wheel.Count(), 0);
  // Only add reports a missing init, with logic_error; Count gives 0, and tick and del do nothing.
  // After release add throws again, and the two timers are dropped without having run.
  EXPECT_THROW(wheel.add(0, 0, [](int32_t) { return false; }), std::logic_error);
  wheel.tick(1.0f);
  wheel.del(1);
  wheel.init();
  int ran = 0;
  wheel.add(0, 0, [&](int32_t) { return ++ran, false; });
  wheel.add(100, 0, [&](int32_t) { return ++ran, false; });
  wheel.release();
  EXPECT_EQ(wheel.Count(), 0);
  wheel.tick(1.0f);
  EXPECT_EQ(ran, 0);
  EXPECT_THROW(wheel.add(0, [](int32_t) {}), std::logic_error);
}

TEST(TimerHelperTest, EmptyHandlersAreRefused) {
  Ready r;
  EXPECT_THROW(r.wheel.add(0, 0, Handler()), std::invalid_argument);
  EXPECT_THROW(r.wheel.add(0, TimerHelper::OneShotHandler()), std::invalid_argument);
  EXPECT_EQ(r.wheel.Count(), 0);
  EXPECT_EQ(r.wheel.add(0, 0, [](int32_t) { return false; }), 1);
}

TEST(TimerHelperTest, HandlersMayReleaseOrRebuildTheWheelSetMidRun) {
  for (bool rebuild : {false, true}) {
    Ready r;
    int after = 0;
    // The handler pulls the dials from under its own run. The second timer is due on the same tick
    // and the third still on a dial; both must vanish, and the true with a cycle of 20 must not
    // arm the first again.
    r.wheel.add(0, 20, [&](int32_t) {
      if (rebuild) {
        r.wheel.init();
      } else {
        r.wheel.release();
      }
      return true;
    });
    r.wheel.add(0, 0, [&](int32_t) { return ++after, false; });
    r.wheel.add(500, 0, [&](int32_t) { return ++after, false; });
    feedTicks(r.wheel, 40);
    EXPECT_EQ(after, 0) << rebuild;
    EXPECT_EQ(r.wheel.Count(), 0) << rebuild;
  }
}

TEST(TimerHelperTest, AHandlerDestructorMayCallBackIntoTheWheelSet) {
  struct CallsBack {
    std::function<void()> onDestroy;
    ~CallsBack() { onDestroy(); }
  };
  Ready r;
  int ran = 0;
  auto count = [&](int32_t) { return ++ran, false; };

  // A finished one-shot's handler deletes another timer as it dies.
  const int32_t victim = r.wheel.add(200, 0, count);
  auto guard = std::make_shared<CallsBack>(CallsBack{[&] { r.wheel.del(victim); }});
  r.wheel.add(0, 0, [guard](int32_t) { return false; });
  // The handler's copy is now the last reference, so the shared object is destroyed when the wheel
  // set drops that handler.
  guard.reset();
  feedTicks(r.wheel, 20);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(r.wheel.Count(), 0);

  // Rebuilding drops a handler that deletes one timer and arms another on the new dials.
  const int32_t other = r.wheel.add(200, 0, count);
  guard = std::make_shared<CallsBack>(CallsBack{[&] {
    r.wheel.del(other);
    r.wheel.add(0, 0, count);
  }});
  r.wheel.add(100, 0, [guard](int32_t) { return false; });
  guard.reset();
  r.wheel.init();
  EXPECT_EQ(r.wheel.Count(), 1);
  feedTicks(r.wheel, 1);
  EXPECT_EQ(ran, 1);

  // Destroying the wheel set drops what such a destructor arms (the leak checker watches).
  auto wheel = std::make_unique<TimerHelper>();
  wheel->init();
  TimerHelper* raw = wheel.get();
  auto payload = std::make_shared<int>(0);  // leaks unless the late timer's handler is destroyed
  guard = std::make_shared<CallsBack>(
      CallsBack{[raw, payload] { raw->add(50, 0, [payload](int32_t) { return false; }); }});
  payload.reset();
  raw->add(100, 0, [guard](int32_t) { return false; });
  guard.reset();
  wheel.reset();
}

// The slot formula can pass a negative span: 20 - dialSize is its value for delay 0. Truncation
// gives 0 there, the head slot, where rounding down would give -1 on the coarser dials.
TEST(TimerHelperTest, SlotCountMatchesTruncatingDivision) {
  std::mt19937 rng(7);
  for (int32_t dialSize : {20, 5120, 1310720, 335544320}) {
    TimerHelper::Wheel dial(dialSize, 20);
    std::vector<int32_t> spans = {0,
                                  1,
                                  dialSize - 1,
                                  dialSize,
                                  dialSize + 1,
                                  20 - dialSize,
                                  -1,
                                  std::numeric_limits<int32_t>::max()};
    for (int i = 0; i < 20000; ++i) spans.push_back(static_cast<int32_t>(rng() >> 1));
    for (int32_t span : spans) ASSERT_EQ(dial.slotsIn(span), span / dialSize) << span;
  }
}

TEST(TimerHelperTest, HugeAndBrokenDeltasNeitherHangNorStopTheWheel) {
  Ready r;
  int ran = 0;
  r.wheel.add(1000, 0, [&](int32_t) { return ++ran, false; });
  // NaN and infinity are dropped whole: neither the clock nor the pile takes them in.
  r.wheel.tick(std::numeric_limits<float>::quiet_NaN());
  r.wheel.tick(std::numeric_limits<float>::infinity());
  EXPECT_EQ(r.wheel.clockSecs(), 0.0f);
  EXPECT_EQ(r.wheel.pendingSecs(), 0.0f);
  // Past about 2^20 s one more tick no longer changes the pile in single precision.
  r.wheel.tick(3.0e6f);
  EXPECT_EQ(ran, 1);
  EXPECT_LT(r.wheel.pendingSecs(), r.wheel.tickSecs());
  r.wheel.add(0, 0, [&](int32_t) { return ++ran, false; });
  r.wheel.tick(std::numeric_limits<float>::max());
  r.wheel.tick(r.wheel.tickSecs());
  EXPECT_EQ(ran, 2);
}

// ---- the same observable behaviour as the plain algorithm ----

// The wheel set written the plain way (standard containers, searches, flags left for later), as
// the reference the pooled, intrusive implementation must match call for call.
class PlainWheelSet {
 public:
  PlainWheelSet() {
    for (int i = 0; i < 4; ++i) {
      // Each dial's slot is as long as the whole dial before it: 20, 5120, 1310720 and 335544320
      // ms. The range is multiplied unsigned because the last one, 20 * 2^32, does not fit and
      // wraps to 0.
      int32_t size = 20;
      for (int k = 0; k < i; ++k) size *= 256;
      dials_[i].dialSize = size;
      dials_[i].timeRange = static_cast<int32_t>(static_cast<uint32_t>(size) * 256u);
      dials_[i].slots.resize(256);
      if (i > 0) dials_[i - 1].next = &dials_[i];
    }
  }

  int32_t Count() const { return static_cast<int32_t>(map_.size()); }

  int32_t add(int32_t delay, int32_t cycle, Handler handler) {
    records_.push_back(std::make_unique<Rec>());
    Rec* tm = records_.back().get();
    tm->sn = ++nextSn_;
    tm->cycle = cycle;
    tm->handler = std::move(handler);
    map_[tm->sn] = tm;
    innerAdd(delay + now(), tm);
    return tm->sn;
  }

  // A timer waiting in a slot is unlinked at once. One already moved to due_ is no longer in the
  // slot that container names, so remove finds nothing and the deleted flag makes tick skip it.
  // The record itself stays in records_, so pointers to it remain valid.
  void del(int32_t sn) {
    auto it = map_.find(sn);
    if (it == map_.end()) return;
    Rec* tm = it->second;
    tm->deleted = true;
    if (tm->container != nullptr) tm->container->remove(tm);
    tm->container = nullptr;
    map_.erase(it);
  }

  // Works in three stages: count the whole ticks, move the heads and collect what falls due, then
  // run the handlers. The clock takes the full delta first, so timers handed down or re-armed in
  // this call are placed by the time at its end.
  void tick(float deltaTime) {
    pile_ += deltaTime;
    nowTime_ += deltaTime;
    int ticks = 0;
    while (pile_ >= jiffiesSec_) {
      pile_ -= jiffiesSec_;
      ++ticks;
    }
    for (int i = 0; i < ticks; ++i) {
      // The head slot is taken before the head moves on, so a timer placed 0 slots ahead waits for
      // exactly one tick.
      std::list<Rec*>& slot = dials_[0].slots[dials_[0].head++];
      due_.insert(due_.end(), slot.begin(), slot.end());
      slot.clear();
      // When a dial wraps, the next slot of the coarser dial is spread out again by what remains.
      // The head returns to 0 first, since innerAdd counts from it, and a wrap of the coarser dial
      // carries on to the one after.
      for (Dial* d = &dials_[0]; d != nullptr && d->head == 256; d = d->next) {
        d->head = 0;
        if (d->next == nullptr) break;
        std::list<Rec*> moving;
        // Swapping the slot out keeps innerAdd from changing the list while it is walked.
        moving.swap(d->next->slots[d->next->head++]);
        for (Rec* tm : moving) {
          if (tm->deleted) {
            map_.erase(tm->sn);
          } else {
            innerAdd(tm->deadline, tm);
          }
        }
      }
    }
    while (!due_.empty()) {
      // The entry leaves due_ before its handler runs. If the handler throws, the rest stays in
      // due_ for the next call, while this timer keeps its entry in map_ and so its place in
      // Count.
      Rec* tm = due_.front();
      due_.pop_front();
      if (tm->deleted) {
        map_.erase(tm->sn);
        continue;
      }
      // The handler comes first in the condition so that it also runs for a one-shot timer.
      if (!tm->handler(tm->sn) || tm->cycle <= 0) {
        map_.erase(tm->sn);
      } else {
        // A timer that deleted itself and returned true is put back too, but it is out of map_ and
        // its flag stops it when it next falls due.
        innerAdd(now() + tm->cycle, tm);
      }
    }
  }

 private:
  struct Rec {
    int32_t sn = 0, cycle = 0, deadline = 0;
    Handler handler;
    bool deleted = false;
    std::list<Rec*>* container = nullptr;
  };
  struct Dial {
    int32_t head = 0, dialSize = 0, timeRange = 0;
    std::vector<std::list<Rec*>> slots;
    Dial* next = nullptr;
  };

  int32_t now() const { return static_cast<int32_t>(nowTime_ * 1000.0f); }

  // Picks the first dial whose range exceeds the remaining time; the last dial takes whatever is
  // left. An overdue deadline counts as 0 and goes to the head slot. Example: 6000 ms is too much
  // for dial 0, and on dial 1 (6000 + 20 - 5120) / 5120 = 0, the slot handed down at the next
  // wrap.
  void innerAdd(int32_t deadline, Rec* tm) {
    tm->deadline = deadline;
    const int32_t remaining = std::max(0, deadline - now());
    Dial* d = &dials_[0];
    while (d->next != nullptr && d->timeRange <= remaining) d = d->next;
    const int32_t index = d->head + (remaining + 20 - d->dialSize) / d->dialSize;
    std::list<Rec*>& slot = d->slots[index % 256];
    slot.push_back(tm);
    tm->container = &slot;
  }

  int32_t nextSn_ = 0;
  float jiffiesSec_ = 20 * 0.001f;
  float pile_ = 0, nowTime_ = 0;
  Dial dials_[4];
  std::unordered_map<int32_t, Rec*> map_;
  // Holds entries between calls to tick only when a handler threw.
  std::list<Rec*> due_;
  // Owns every record until the set is destroyed; the slots, map_ and due_ hold plain pointers to
  // them.
  std::deque<std::unique_ptr<Rec>> records_;
};

// Drives both wheel sets with the same seeded script; handlers decide from (serial, run number)
// only, so both sides take the same decisions and the traces must agree exactly.
template <typename Wheel>
class Script {
 public:
  Script(Wheel& wheel, std::vector<std::string>& trace) : wheel_(wheel), trace_(trace) {}

  // Each step adds up to three timers, sometimes deletes one, feeds one frame and records the
  // count. A throwing handler ends the tick but not the script: the timers left over run in a
  // later step.
  void run(uint32_t seed, const std::vector<float>& frames, int steps) {
    std::mt19937 rng(seed);
    for (int step = 0; step < steps; ++step) {
      const int adds = static_cast<int>(rng() % 4);
      for (int i = 0; i < adds; ++i) addRandom(rng);
      // The range runs from 0 to lastSn_ + 2, so unissued serials are tried as well as live and
      // finished ones.
      if (rng() % 3 == 0) wheel_.del(static_cast<int32_t>(rng() % (lastSn_ + 3)));
      const float delta = frames[rng() % frames.size()];
      try {
        wheel_.tick(delta);
      } catch (const std::runtime_error&) {
        trace_.push_back("threw");
      }
      trace_.push_back("count " + std::to_string(wheel_.Count()));
    }
  }

 private:
  static uint32_t mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
  }

  void addRandom(std::mt19937& rng) {
    static const int32_t kDelays[] = {-500, 0, 19, 20, 100, 5119, 5120, 6000, 10220, 90000};
    // About half the delays come from the fixed list, the rest from 0 to 29999 ms. A cycle drawn
    // from -100 to 2899 includes values that mean one-shot.
    const int32_t delay = rng() % 2 ? kDelays[rng() % 10] : static_cast<int32_t>(rng() % 30000);
    const int32_t cycle = rng() % 2 ? 0 : static_cast<int32_t>(rng() % 3000) - 100;
    lastSn_ =
        static_cast<uint32_t>(wheel_.add(delay, cycle, [this](int32_t sn) { return onRun(sn); }));
  }

  bool onRun(int32_t sn) {
    const int run = ++runs_[sn];
    trace_.push_back("run " + std::to_string(sn) + " #" + std::to_string(run));
    const uint32_t dice = mix(static_cast<uint32_t>(sn), static_cast<uint32_t>(run));
    if (dice % 53 == 0) throw std::runtime_error("script error");
    // The target is this serial or one of the four before it, so a handler may delete itself, a
    // finished timer or a number below 1.
    if (dice % 7 == 0) wheel_.del(sn - static_cast<int32_t>(dice % 5));
    if (dice % 11 == 0) {
      lastSn_ = static_cast<uint32_t>(wheel_.add(static_cast<int32_t>(dice % 7000) - 50,
                                                 static_cast<int32_t>(dice % 2) * 40,
                                                 [this](int32_t child) { return onRun(child); }));
    }
    return dice % 9 != 0;
  }

  Wheel& wheel_;
  std::vector<std::string>& trace_;
  std::unordered_map<int32_t, int> runs_;
  uint32_t lastSn_ = 0;
};

struct ScriptCase {
  uint32_t seed;
  std::vector<float> frames;
  int steps;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << "seed " << c.seed << ", " << c.frames.size() << " frame lengths";
}

class TimerHelperPlainTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(TimerHelperPlainTest, RunsTheSameTimersInTheSameOrderAsThePlainAlgorithm) {
  Ready fast;
  PlainWheelSet plain;
  std::vector<std::string> fastTrace;
  std::vector<std::string> plainTrace;
  // The handlers keep a pointer to this temporary Script, so the wheel must not be ticked after
  // the statement ends.
  Script<TimerHelper>(fast.wheel, fastTrace)
      .run(GetParam().seed, GetParam().frames, GetParam().steps);
  Script<PlainWheelSet>(plain, plainTrace)
      .run(GetParam().seed, GetParam().frames, GetParam().steps);
  ASSERT_EQ(fastTrace.size(), plainTrace.size());
  for (size_t i = 0; i < fastTrace.size(); ++i) {
    ASSERT_EQ(fastTrace[i], plainTrace[i]) << "at entry " << i;
  }
  // Each step writes one count entry; asking for more than two entries per step rules out a match
  // of traces in which hardly a timer ran.
  EXPECT_GT(fastTrace.size(), static_cast<size_t>(GetParam().steps) * 2);
}

// Seed 1 spans 6000 / 60 = 100 s, enough for an early 90 s delay. A 60 s frame in seed 5 holds
// about 3000 ticks and turns dial 0 eleven times in one call.
INSTANTIATE_TEST_SUITE_P(Workloads, TimerHelperPlainTest,
                         ::testing::Values(ScriptCase{1, {1.0f / 60}, 6000},
                                           ScriptCase{2, {1.0f / 30, 0.05f, 0.019f, 0.0f}, 6000},
                                           ScriptCase{3, {0.1f, 0.3f, 1.0f / 60}, 4000},
                                           ScriptCase{4, {2.5f, 7.0f, 0.0f, 1.0f / 60}, 2000},
                                           ScriptCase{5, {60.0f, 1.0f / 60}, 1500}));

}  // namespace
}  // namespace hearth
