#include "framework/core/reference_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace hearth::framework {
namespace {

std::atomic<int> live_packets{0};

class PooledPacket : public IReference {
 public:
  PooledPacket() { ++live_packets; }
  ~PooledPacket() override { --live_packets; }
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
  void Clear() override {
    PooledPacket::Clear();
    extra.clear();
  }
  std::vector<int> extra;
};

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
  PooledPacket* raw_a = a.get();
  PooledPacket* raw_b = b.get();
  ReferencePool::Release(std::move(a));
  ReferencePool::Release(std::move(b));
  EXPECT_EQ(raw_a->clears, 1) << "cleared once, on release";
  EXPECT_EQ(raw_a->id, 0);
  EXPECT_EQ(raw_a->body, "");
  EXPECT_EQ(ReferencePool::StatsOf<PooledPacket>().unused, 2u);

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
  const int before = live_packets.load();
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
  EXPECT_LE(stats.created, static_cast<std::size_t>(kThreads));
  EXPECT_EQ(stats.unused, stats.created);
}

}  // namespace
}  // namespace hearth::framework
