#include "framework/core/game_event_args.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <thread>
#include <vector>

#include "framework/core/test_event_args.h"

namespace hearth::framework {
namespace {

using testing::NumberEventArgs;
using testing::WordEventArgs;

template <int N>
struct Tag {};

TEST(GameEventArgsTest, EveryClassHasItsOwnFixedId) {
  const std::vector<std::int32_t> ids{
      EventIdOf<NumberEventArgs>(), EventIdOf<WordEventArgs>(), EventIdOf<Tag<1>>(),
      EventIdOf<Tag<2>>(),          EventIdOf<Tag<3>>(),        EventIdOf<int>(),
  };
  EXPECT_EQ(std::set<std::int32_t>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_EQ(EventIdOf<NumberEventArgs>(), ids[0]) << "asked again, the same id";
  EXPECT_EQ(EventIdOf<Tag<2>>(), ids[3]);
}

TEST(GameEventArgsTest, InstanceIdIsTheClassId) {
  NumberEventArgs a;
  NumberEventArgs b;
  WordEventArgs w;
  EXPECT_EQ(a.Id(), NumberEventArgs::EventId());
  EXPECT_EQ(a.Id(), b.Id());
  EXPECT_NE(a.Id(), w.Id());
  const GameEventArgs& base = w;
  EXPECT_EQ(base.Id(), EventIdOf<WordEventArgs>());
}

TEST(GameEventArgsTest, ClassesFirstAskedOnSeveralThreadsAtOnceGetDistinctIds) {
  // Ids are handed out on first use, so first uses may race; none may collide.
  constexpr int kThreads = 8;
  std::array<std::array<std::int32_t, 4>, kThreads> seen{};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&seen, t] {
      seen[t] = {EventIdOf<Tag<100>>(), EventIdOf<Tag<101>>(), EventIdOf<Tag<102>>(),
                 EventIdOf<Tag<103>>()};
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
  EXPECT_EQ(std::set<std::int32_t>(seen[0].begin(), seen[0].end()).size(), 4u);
}

}  // namespace
}  // namespace hearth::framework
