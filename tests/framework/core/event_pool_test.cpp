#include "framework/core/event_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/framework_test_world.h"
#include "framework/core/test_event_args.h"

namespace hearth::framework {
namespace {

using engine::LogType;
using testing::Number;
using testing::NumberEventArgs;
using testing::TestWorld;
using testing::Word;
using testing::WordEventArgs;

const std::int32_t kNumber = NumberEventArgs::EventId();
const std::int32_t kWord = WordEventArgs::EventId();

// What an event looked like to a handler: "A:1" for a number, "A:hello" for a word.
std::string Describe(const std::string& who, const GameEventArgs& args) {
  if (const auto* n = dynamic_cast<const NumberEventArgs*>(&args)) {
    return who + ":" + std::to_string(n->Value);
  }
  if (const auto* w = dynamic_cast<const WordEventArgs*>(&args)) return who + ":" + w->Word;
  return who + ":?";
}

class EventPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override { ReferencePool::ClearAll(); }

  // A handler that appends what it saw to the trace.
  EventHandler Recorder(const std::string& who) {
    return EventHandler([this, who](engine::Object*, GameEventArgs& args) {
      trace.push_back(Describe(who, args));
    });
  }

  TestWorld world;
  EventPool pool{world.engine().log()};
  std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST_F(EventPoolTest, SubscriptionRules) {
  const EventHandler a = Recorder("A");
  const EventHandler b = Recorder("B");
  EXPECT_TRUE(pool.Subscribe(kNumber, a));
  EXPECT_FALSE(pool.Subscribe(kNumber, a)) << "the same handler twice on one id";
  EXPECT_TRUE(pool.Subscribe(kWord, a)) << "the same handler on another id";
  EXPECT_TRUE(pool.Subscribe(kNumber, b));
  EXPECT_FALSE(pool.Subscribe(kNumber, EventHandler())) << "an empty handler";
  EXPECT_EQ(pool.HandlerCount(kNumber), 2u);
  EXPECT_TRUE(pool.Check(kNumber, a));
  EXPECT_TRUE(pool.Check(kWord, a));
  EXPECT_FALSE(pool.Check(kWord, b));

  EXPECT_TRUE(pool.Unsubscribe(kNumber, a));
  EXPECT_FALSE(pool.Unsubscribe(kNumber, a)) << "no longer subscribed";
  EXPECT_FALSE(pool.Unsubscribe(12345, a)) << "an id nobody uses";
  EXPECT_FALSE(pool.Check(kNumber, a));
  EXPECT_TRUE(pool.Check(kWord, a));
  EXPECT_EQ(pool.HandlerCount(kNumber), 1u);
  EXPECT_EQ(pool.HandlerCount(12345), 0u);
}

TEST_F(EventPoolTest, HandlersBuiltSeparatelyWithOneKeyAreTheSameHandler) {
  // A script function subscribes through a fresh wrapper each time; its key makes them equal.
  int key = 0;
  int calls = 0;
  auto make = [&] {
    return EventHandler([&calls](engine::Object*, GameEventArgs&) { ++calls; }, &key);
  };
  EXPECT_TRUE(pool.Subscribe(kNumber, make()));
  EXPECT_FALSE(pool.Subscribe(kNumber, make()));
  EXPECT_TRUE(pool.Check(kNumber, make()));
  pool.FireNow(nullptr, Number(1));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(pool.Unsubscribe(kNumber, make()));
  EXPECT_EQ(pool.HandlerCount(kNumber), 0u);
}

TEST_F(EventPoolTest, FiredEventsWaitForTheNextUpdate) {
  pool.Subscribe(kNumber, Recorder("A"));
  pool.Fire(nullptr, Number(1));
  pool.Fire(nullptr, Number(2));
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(pool.queued(), 2u);

  pool.Update();
  EXPECT_EQ(trace, (Trace{"A:1", "A:2"}));
  EXPECT_EQ(pool.queued(), 0u);

  pool.Update();
  EXPECT_EQ(trace.size(), 2u) << "an event is dispatched once";
}

TEST_F(EventPoolTest, EventsInFiringOrderAndHandlersInSubscriptionOrder) {
  pool.Subscribe(kNumber, Recorder("B"));
  pool.Subscribe(kNumber, Recorder("A"));
  pool.Subscribe(kWord, Recorder("W"));
  pool.Subscribe(kNumber, Recorder("C"));
  pool.Fire(nullptr, Number(1));
  pool.Fire(nullptr, Word("x"));
  pool.Fire(nullptr, Number(2));
  pool.Fire(nullptr, Word("y"));
  pool.Update();
  EXPECT_EQ(trace, (Trace{"B:1", "A:1", "C:1", "W:x", "B:2", "A:2", "C:2", "W:y"}));
}

TEST_F(EventPoolTest, HandlerReceivesTheSenderAndTheFilledArguments) {
  engine::SceneObject& sender = world.engine().CreateObject("Sender");
  engine::Object* seen_sender = nullptr;
  int seen_value = 0;
  std::string seen_text;
  pool.Subscribe(kNumber, EventHandler([&](engine::Object* s, GameEventArgs& args) {
                   seen_sender = s;
                   auto& n = dynamic_cast<NumberEventArgs&>(args);
                   seen_value = n.Value;
                   seen_text = n.Text;
                 }));
  pool.Fire(&sender, Number(42, "answer"));
  pool.Update();
  EXPECT_EQ(seen_sender, &sender);
  EXPECT_EQ(seen_value, 42);
  EXPECT_EQ(seen_text, "answer");
}

TEST_F(EventPoolTest, ASenderDestroyedBeforeTheDispatchArrivesAsNull) {
  engine::SceneObject& sender = world.engine().CreateObject("Sender");
  bool called = false;
  engine::Object* seen_sender = &sender;
  pool.Subscribe(kNumber, EventHandler([&](engine::Object* s, GameEventArgs&) {
                   called = true;
                   seen_sender = s;
                 }));
  pool.Fire(&sender, Number(1, "late"));
  world.engine().Destroy(sender, true);
  pool.Update();
  EXPECT_TRUE(called);
  EXPECT_EQ(seen_sender, nullptr);
}

TEST_F(EventPoolTest, EventsWithoutHandlersAndEmptyArgumentsAreDropped) {
  pool.Fire(nullptr, nullptr);
  pool.FireNow(nullptr, nullptr);
  EXPECT_EQ(pool.queued(), 0u);
  pool.Fire(nullptr, Number(1));
  pool.Update();
  EXPECT_EQ(ReferencePool::StatsOf<NumberEventArgs>().released, 1u)
      << "an event nobody listens to still goes back to the pool";
}

TEST_F(EventPoolTest, FireNowDispatchesAtOnceAndReleases) {
  pool.Subscribe(kNumber, Recorder("A"));
  pool.Fire(nullptr, Number(1));
  pool.FireNow(nullptr, Number(2));
  EXPECT_EQ(trace, (Trace{"A:2"})) << "the queued event still waits";
  EXPECT_EQ(ReferencePool::StatsOf<NumberEventArgs>().released, 1u);
  pool.Update();
  EXPECT_EQ(trace, (Trace{"A:2", "A:1"}));
}

TEST_F(EventPoolTest, DispatchedArgumentsAreClearedAndComeBackFromThePool) {
  NumberEventArgs* seen = nullptr;
  pool.Subscribe(kNumber, EventHandler([&](engine::Object*, GameEventArgs& args) {
                   seen = &dynamic_cast<NumberEventArgs&>(args);
                   EXPECT_EQ(seen->Value, 7) << "not cleared before the handlers ran";
                 }));
  pool.Fire(nullptr, Number(7, "seven"));
  pool.Update();
  ASSERT_NE(seen, nullptr);

  const auto stats = ReferencePool::StatsOf<NumberEventArgs>();
  EXPECT_EQ(stats.unused, 1u);
  EXPECT_EQ(stats.created, 1u);
  EXPECT_EQ(stats.released, 1u);

  auto again = ReferencePool::Acquire<NumberEventArgs>();
  EXPECT_EQ(again.get(), seen) << "the released object is the one handed out next";
  EXPECT_EQ(again->Value, -1);
  EXPECT_EQ(again->Text, "");
  EXPECT_EQ(ReferencePool::StatsOf<NumberEventArgs>().created, 1u);
}

// Handlers that change the bus while it dispatches. Handlers A and B are subscribed in that
// order; events 1 and 2 are fired; two Updates run ("|" marks the end of each).
struct Reentrancy {
  const char* name;
  // Called inside handler `who` for event `value`, after it recorded the call.
  std::function<void(EventPool&, std::map<char, EventHandler>&, char who, int value)> react;
  std::vector<std::string> expected;
  friend void PrintTo(const Reentrancy& c, std::ostream* os) { *os << c.name; }
};

class EventPoolReentrancyTest : public EventPoolTest,
                                public ::testing::WithParamInterface<Reentrancy> {};

TEST_P(EventPoolReentrancyTest, DispatchFollowsTheChange) {
  const Reentrancy& c = GetParam();
  std::map<char, EventHandler> handlers;
  for (char who : {'A', 'B', 'C'}) {
    handlers[who] = EventHandler([this, &handlers, &c, who](engine::Object*, GameEventArgs& args) {
      const int value = dynamic_cast<NumberEventArgs&>(args).Value;
      trace.push_back(std::string(1, who) + std::to_string(value));
      if (c.react) c.react(pool, handlers, who, value);
    });
  }
  pool.Subscribe(kNumber, handlers['A']);
  pool.Subscribe(kNumber, handlers['B']);
  pool.Fire(nullptr, Number(1));
  pool.Fire(nullptr, Number(2));
  pool.Update();
  trace.push_back("|");
  pool.Update();
  trace.push_back("|");
  EXPECT_EQ(trace, c.expected);
  EXPECT_EQ(pool.queued(), 0u);
  const auto stats = ReferencePool::StatsOf<NumberEventArgs>();
  EXPECT_EQ(stats.released, stats.acquired) << "every event went back to the pool";
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, EventPoolReentrancyTest,
    ::testing::Values(Reentrancy{"nothing", nullptr, {"A1", "B1", "A2", "B2", "|", "|"}},
                      Reentrancy{"unsubscribes_itself",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   if (who == 'A') p.Unsubscribe(kNumber, h['A']);
                                 },
                                 {"A1", "B1", "B2", "|", "|"}},
                      Reentrancy{"unsubscribes_a_later_handler",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   if (who == 'A') p.Unsubscribe(kNumber, h['B']);
                                 },
                                 {"A1", "A2", "|", "|"}},
                      Reentrancy{"unsubscribes_an_earlier_handler",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   if (who == 'B') p.Unsubscribe(kNumber, h['A']);
                                 },
                                 {"A1", "B1", "B2", "|", "|"}},
                      Reentrancy{"unsubscribes_everyone",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   p.Unsubscribe(kNumber, h['A']);
                                   p.Unsubscribe(kNumber, h['B']);
                                 },
                                 {"A1", "|", "|"}},
                      Reentrancy{"subscribes_a_new_handler_for_later_events",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   if (who == 'A' && v == 1) p.Subscribe(kNumber, h['C']);
                                 },
                                 {"A1", "B1", "A2", "B2", "C2", "|", "|"}},
                      Reentrancy{"resubscribes_itself_at_the_end",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   if (who == 'A' && v == 1) {
                                     p.Unsubscribe(kNumber, h['A']);
                                     p.Subscribe(kNumber, h['A']);
                                   }
                                 },
                                 {"A1", "B1", "B2", "A2", "|", "|"}},
                      Reentrancy{"fires_an_event_that_waits_for_the_next_update",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   if (who == 'A' && v < 3) p.Fire(nullptr, Number(v + 2));
                                 },
                                 {"A1", "B1", "A2", "B2", "|", "A3", "B3", "A4", "B4", "|"}},
                      Reentrancy{"fires_an_event_now_inside_the_dispatch",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   if (who == 'A' && v == 1) p.FireNow(nullptr, Number(9));
                                 },
                                 {"A1", "A9", "B9", "B1", "A2", "B2", "|", "|"}},
                      Reentrancy{"shuts_the_pool_down",
                                 [](EventPool& p, auto& h, char who, int v) {
                                   if (who == 'A') p.Shutdown();
                                 },
                                 {"A1", "|", "|"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventPoolTest, HandlerThatFiresEveryTimeCannotHoldUpdateForever) {
  int calls = 0;
  pool.Subscribe(kNumber, EventHandler([&](engine::Object*, GameEventArgs&) {
                   ++calls;
                   pool.Fire(nullptr, Number(calls));
                 }));
  pool.Fire(nullptr, Number(0));
  for (int i = 0; i < 5; ++i) pool.Update();
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(pool.queued(), 1u);
  pool.Shutdown();
  const auto stats = ReferencePool::StatsOf<NumberEventArgs>();
  EXPECT_EQ(stats.released, stats.acquired);
}

// A handler failing with `thrower` ends that event's dispatch; later events still go out.
struct Failure {
  const char* name;
  std::function<void()> thrower;
  const char* logged;  // a fragment of the error line
  friend void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }
};

class EventPoolFailureTest : public EventPoolTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(EventPoolFailureTest, ThrowingHandlerEndsOnlyThatEvent) {
  pool.Subscribe(kNumber, Recorder("A"));
  pool.Subscribe(kNumber, EventHandler([this](engine::Object*, GameEventArgs& args) {
                   if (dynamic_cast<NumberEventArgs&>(args).Value == 1) GetParam().thrower();
                 }));
  pool.Subscribe(kNumber, Recorder("C"));
  pool.Fire(nullptr, Number(1));
  pool.Fire(nullptr, Number(2));
  ASSERT_NO_THROW(pool.Update());
  EXPECT_EQ(trace, (Trace{"A:1", "A:2", "C:2"}));
  EXPECT_EQ(world.log().Count(LogType::Error, {std::to_string(kNumber), GetParam().logged}), 1)
      << world.log().Dump();
  const auto stats = ReferencePool::StatsOf<NumberEventArgs>();
  EXPECT_EQ(stats.released, 2u) << "the failed event still went back to the pool";

  // FireNow reports the same way and does not throw at the caller.
  ASSERT_NO_THROW(pool.FireNow(nullptr, Number(1)));
  EXPECT_EQ(ReferencePool::StatsOf<NumberEventArgs>().released, 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, EventPoolFailureTest,
    ::testing::Values(Failure{"runtime_error", [] { throw std::runtime_error("boom"); }, "boom"},
                      Failure{"logic_error", [] { throw std::out_of_range("index 9"); }, "index 9"},
                      Failure{"not_an_exception_class", [] { throw 42; }, "failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventPoolTest, ShutdownDropsHandlersAndReleasesQueuedEvents) {
  pool.Subscribe(kNumber, Recorder("A"));
  pool.Fire(nullptr, Number(1));
  pool.Fire(nullptr, Word("w"));
  pool.Shutdown();
  EXPECT_EQ(pool.HandlerCount(kNumber), 0u);
  EXPECT_EQ(pool.queued(), 0u);
  pool.Update();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(ReferencePool::StatsOf<NumberEventArgs>().released, 1u);
  EXPECT_EQ(ReferencePool::StatsOf<WordEventArgs>().released, 1u);
}

TEST_F(EventPoolTest, DestroyingThePoolReleasesQueuedEvents) {
  {
    EventPool local(world.engine().log());
    local.Fire(nullptr, Number(1));
    local.Fire(nullptr, Number(2));
  }
  EXPECT_EQ(ReferencePool::StatsOf<NumberEventArgs>().unused, 2u);
}

TEST_F(EventPoolTest, FireFromSeveralThreadsLosesNothingAndKeepsEachThreadsOrder) {
  constexpr int kThreads = 6;
  constexpr int kPerThread = 2000;
  // Thread t fires t * kPerThread + i for i ascending.
  std::vector<std::vector<int>> received(kThreads);
  int total = 0;
  pool.Subscribe(kNumber, EventHandler([&](engine::Object*, GameEventArgs& args) {
                   const int v = dynamic_cast<NumberEventArgs&>(args).Value;
                   received[v / kPerThread].push_back(v % kPerThread);
                   ++total;
                 }));
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kThreads) {
      }
      for (int i = 0; i < kPerThread; ++i) pool.Fire(nullptr, Number(t * kPerThread + i));
    });
  }
  // The main thread keeps dispatching (and releasing to the pool) while the others fire.
  while (ready.load() < kThreads) {
  }
  // A guard so a lost event fails the checks below instead of hanging the test.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (total < kThreads * kPerThread && std::chrono::steady_clock::now() < give_up) {
    pool.Update();
    std::this_thread::yield();
  }
  for (auto& th : threads) th.join();
  pool.Update();

  EXPECT_EQ(total, kThreads * kPerThread);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(received[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(received[t][i], i) << "thread " << t;
  }
  const auto stats = ReferencePool::StatsOf<NumberEventArgs>();
  EXPECT_EQ(stats.acquired, static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(stats.released, stats.acquired);
  EXPECT_EQ(stats.unused, stats.created) << "every object made is resting in the pool";
}

}  // namespace
}  // namespace hearth::framework
