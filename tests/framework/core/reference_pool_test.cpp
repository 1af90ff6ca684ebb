/*
 * Exercises a per-type object pool through its static calls: Acquire hands out a unique_ptr,
 * Release takes it back, and StatsOf reports the counters of one type. The pool is shared by the
 * whole process, so the fixture empties it around each test and the expected counts start from
 * zero. The packet types record what the pool does to them: a global counter follows construction
 * and destruction, a member counts resets. The early tests pin exact numbers on one thread; the
 * last three add threads and check that the totals still add up when objects rest with another
 * thread.
 */
#include "framework/core/reference_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace hearth::framework {
namespace {

// Atomic because the threaded tests may create and destroy packets on several threads at once. The
// base constructor does the counting, so a LargePacket counts too.
std::atomic<int> live_packets{0};

class PooledPacket : public IReference {
 public:
  PooledPacket() { ++live_packets; }
  ~PooledPacket() override { --live_packets; }
  // clears is deliberately left out of the reset: it counts over the whole life of the object, so
  // a test can tell one clear from two.
  void Clear() override {
    ++clears;
    id = 0;
    body.clear();
  }
  int id = 0;
  std::string body;
  int clears = 0;
};

class LargePacket final : public PooledPacket {
 public:
  // The base call resets id and body; without it a reused LargePacket would carry them over.
  void Clear() override {
    PooledPacket::Clear();
    extra.clear();
  }
  std::vector<int> extra;
};

// Never acquired here, so its counters show whether activity on another type leaks into them.
class Token final : public IReference {
 public:
  void Clear() override {}
};

class ReferencePoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override { ReferencePool::ClearAll(); }
};

TEST_F(ReferencePoolTest, EmptyPoolCreatesAndCounts) {
  auto a = ReferencePool::Acquire<PooledPacket>();
  auto b = ReferencePool::Acquire<PooledPacket>();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a.get(), b.get());
  const auto stats = ReferencePool::StatsOf<PooledPacket>();
  EXPECT_EQ(stats.acquired, 2u);
  EXPECT_EQ(stats.created, 2u);
  EXPECT_EQ(stats.released, 0u);
  EXPECT_EQ(stats.unused, 0u);
  EXPECT_EQ(ReferencePool::StatsOf<Token>().acquired, 0u) << "another type is untouched";
}

TEST_F(ReferencePoolTest, ReleaseClearsAndTheSameObjectsComeBack) {
  auto a = ReferencePool::Acquire<PooledPacket>();
  auto b = ReferencePool::Acquire<PooledPacket>();
  a->id = 7;
  a->body = "payload";
  // Taken before the moves, which leave a and b empty. Reading through them after Release works
  // because the pool keeps the resting objects alive.
  PooledPacket* raw_a = a.get();
  PooledPacket* raw_b = b.get();
  ReferencePool::Release(std::move(a));
  ReferencePool::Release(std::move(b));
  EXPECT_EQ(raw_a->clears, 1) << "cleared once, on release";
  EXPECT_EQ(raw_a->id, 0);
  EXPECT_EQ(raw_a->body, "");
  EXPECT_EQ(ReferencePool::StatsOf<PooledPacket>().unused, 2u);

  // release() detaches the objects from their unique_ptr without giving them back to the pool, so
  // the loop at the end has to delete them. A set is used because the order in which they come
  // back does not matter.
  std::set<PooledPacket*> again{ReferencePool::Acquire<PooledPacket>().release(),
                                ReferencePool::Acquire<PooledPacket>().release()};
  EXPECT_EQ(again, (std::set<PooledPacket*>{raw_a, raw_b}));
  const auto stats = ReferencePool::StatsOf<PooledPacket>();
  EXPECT_EQ(stats.created, 2u) << "nothing new was made";
  EXPECT_EQ(stats.acquired, 4u);
  EXPECT_EQ(stats.released, 2u);
  EXPECT_EQ(stats.unused, 0u);
  for (PooledPacket* p : again) delete p;
}

TEST_F(ReferencePoolTest, ObjectsReturnToThePoolOfTheirOwnType) {
  // Released through a base pointer, a derived object still serves only its own type.
  std::unique_ptr<PooledPacket> large = ReferencePool::Acquire<LargePacket>();
  LargePacket* raw = static_cast<LargePacket*>(large.get());
  raw->extra = {1, 2, 3};
  // The static type here is PooledPacket, so the pool has to go by the object's real type to find
  // where it belongs.
  ReferencePool::Release(std::move(large));
  EXPECT_TRUE(raw->extra.empty()) << "the derived Clear ran";
  EXPECT_EQ(ReferencePool::StatsOf<LargePacket>().unused, 1u);
  EXPECT_EQ(ReferencePool::StatsOf<PooledPacket>().unused, 0u);

  auto plain = ReferencePool::Acquire<PooledPacket>();
  EXPECT_NE(plain.get(), raw);
  auto derived = ReferencePool::Acquire<LargePacket>();
  EXPECT_EQ(derived.get(), raw);
}

TEST_F(ReferencePoolTest, ReleasingNothingIsIgnored) {
  ReferencePool::Release(nullptr);
  ReferencePool::Release(std::unique_ptr<PooledPacket>());
  EXPECT_EQ(ReferencePool::StatsOf<PooledPacket>().released, 0u);
}

TEST_F(ReferencePoolTest, ClearAllDropsPooledObjectsAndStats) {
  // The packet count is compared with this reading, not with zero.
  const int before = live_packets.load();
  // Each turn releases before the next one acquires, so a single object serves all of them. Then
  // held takes that object, and the next Acquire has to make a second one: before + 2.
  for (int i = 0; i < 3; ++i) ReferencePool::Release(ReferencePool::Acquire<PooledPacket>());
  ReferencePool::Release(ReferencePool::Acquire<PooledPacket>());
  auto held = ReferencePool::Acquire<PooledPacket>();
  ReferencePool::Release(ReferencePool::Acquire<PooledPacket>());
  EXPECT_EQ(live_packets.load(), before + 2) << "one held, one resting";

  ReferencePool::ClearAll();
  EXPECT_EQ(live_packets.load(), before + 1) << "the resting one was destroyed";
  const auto stats = ReferencePool::StatsOf<PooledPacket>();
  EXPECT_EQ(stats.acquired, 0u);
  EXPECT_EQ(stats.unused, 0u);
  // An object acquired before the clear can still be released after it; it becomes the first
  // resting object of the new count.
  ReferencePool::Release(std::move(held));
  EXPECT_EQ(ReferencePool::StatsOf<PooledPacket>().unused, 1u)
      << "the pool works on after clearing";
}

TEST_F(ReferencePoolTest, ConcurrentAcquireAndReleaseKeepCountsExact) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 3000;
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < kRounds; ++i) {
        auto p = ReferencePool::Acquire<PooledPacket>();
        // A cleared object, and nobody else's: writing it races with no one.
        if (p->id != 0 || !p->body.empty()) ++wrong;
        // Distinct for each thread and round: thread 2 in round 5 writes 2 * 3000 + 5 = 6005.
        // Thread 0 starts with id 0, but its body "0" would still give away an object that was not
        // cleared.
        p->id = t * kRounds + i;
        p->body = std::to_string(p->id);
        ReferencePool::Release(std::move(p));
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
  const auto stats = ReferencePool::StatsOf<PooledPacket>();
  EXPECT_EQ(stats.acquired, static_cast<std::size_t>(kThreads * kRounds));
  EXPECT_EQ(stats.released, stats.acquired);
  // A thread holds one object at a time, so eight are enough for all 24000 rounds.
  EXPECT_LE(stats.created, static_cast<std::size_t>(kThreads));
  EXPECT_EQ(stats.unused, stats.created);
}

TEST_F(ReferencePoolTest, PacketsMadeOnOneThreadAndReleasedOnAnotherAreReused) {
  // The network thread's pattern: it acquires, the main thread releases. The main thread's
  // cache hands its surplus back in batches, and the producer finds it there.
  constexpr int kRounds = 50;
  constexpr int kPerRound = 100;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::unique_ptr<PooledPacket>> made;
    std::thread producer([&made] {
      for (int i = 0; i < kPerRound; ++i) made.push_back(ReferencePool::Acquire<PooledPacket>());
    });
    // The join comes before made is read, so the vector needs no lock.
    producer.join();
    for (auto& p : made) {
      EXPECT_EQ(p->id, 0);
      p->id = 1;
      ReferencePool::Release(std::move(p));
    }
  }
  const auto stats = ReferencePool::StatsOf<PooledPacket>();
  EXPECT_EQ(stats.acquired, static_cast<std::size_t>(kRounds * kPerRound));
  EXPECT_EQ(stats.released, stats.acquired);
  EXPECT_EQ(stats.unused, stats.created) << "every object made rests somewhere in the pool";
  // 5000 acquisitions must be served by fewer than 300 objects. One round needs 100, and the rest
  // of the bound leaves room for objects waiting in a cache.
  EXPECT_LT(stats.created, static_cast<std::size_t>(3 * kPerRound))
      << "later rounds reuse what the main thread released";
}

TEST_F(ReferencePoolTest, ClearAllAlsoForgetsWhatAnotherThreadKeeps) {
  // 1 means the keeper's object is resting, 2 means the main thread has cleared. The keeper spins
  // in between, so its thread is still alive during the clear.
  std::atomic<int> step{0};
  std::thread keeper([&step] {
    ReferencePool::Release(ReferencePool::Acquire<PooledPacket>());  // rests in this thread
    step = 1;
    while (step.load() != 2) std::this_thread::yield();
    auto again = ReferencePool::Acquire<PooledPacket>();
    EXPECT_EQ(again->id, 0);
    ReferencePool::Release(std::move(again));
  });
  while (step.load() != 1) std::this_thread::yield();
  EXPECT_EQ(ReferencePool::StatsOf<PooledPacket>().unused, 1u);
  ReferencePool::ClearAll();
  EXPECT_EQ(ReferencePool::StatsOf<PooledPacket>().unused, 0u);
  EXPECT_EQ(ReferencePool::StatsOf<PooledPacket>().acquired, 0u);
  step = 2;
  keeper.join();
  const auto stats = ReferencePool::StatsOf<PooledPacket>();
  EXPECT_EQ(stats.acquired, 1u) << "only what happened after the clear counts";
  EXPECT_EQ(stats.created, 1u) << "the object kept from before the clear was dropped";
  EXPECT_EQ(stats.unused, 1u);
}

}  // namespace
}  // namespace hearth::framework
