/*
 * Checks the identity and pooling rules of the Lua event argument classes. The five classes give
 * distinct ids, and LuaEventArgs gives the same id on each call and from each instance. A new
 * LuaEventArgs starts at zero, while one that has been through ReferencePool comes back as the
 * same object with its fields reset.
 */
#include "host/luahost/lua_events.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/core/reference_pool.h"

namespace hearth {
namespace {

using framework::ReferencePool;

TEST(LuaEventsTest, EveryClassHasItsOwnFixedId) {
  const std::int32_t ids[] = {
      LuaEventArgs::EventId(),
      LuaInitCompleteEventArgs::EventId(),
      LuaInitProgressEventArgs::EventId(),
      LuaLoadScriptsCompleteEventArgs::EventId(),
      LuaLoadScriptsAllCompleteEventArgs::EventId(),
  };
  EXPECT_EQ(std::set<std::int32_t>(std::begin(ids), std::end(ids)).size(), std::size(ids));
  EXPECT_EQ(LuaEventArgs::EventId(), LuaEventArgs::EventId());
  LuaEventArgs a, b;
  EXPECT_EQ(a.Id(), b.Id());
  EXPECT_EQ(a.Id(), LuaEventArgs::EventId());
}

TEST(LuaEventsTest, NewInstancesStartAtZero) {
  LuaEventArgs fresh;
  EXPECT_EQ(fresh.LuaEventID, 0);
  EXPECT_FALSE(fresh.UserData.has_value());
}

TEST(LuaEventsTest, PooledLuaEventArgsComeBackCleared) {
  auto args = ReferencePool::Acquire<LuaEventArgs>();
  args->Fill(42, std::any(std::string("payload")));
  // The address is taken before the move into Release, so that the next Acquire can be shown to
  // reuse this object.
  LuaEventArgs* raw = args.get();
  ReferencePool::Release(std::move(args));
  auto again = ReferencePool::Acquire<LuaEventArgs>();
  EXPECT_EQ(again.get(), raw);
  // A recycled object holds -1 here, not the 0 of a newly built one.
  EXPECT_EQ(again->LuaEventID, -1);
  EXPECT_FALSE(again->UserData.has_value());
}

TEST(LuaEventsTest, AllCompleteKeepsWhateverProgressThePooledObjectHeld) {
  auto scripts = ReferencePool::Acquire<LuaLoadScriptsAllCompleteEventArgs>();
  scripts->Progress = 4;
  ReferencePool::Release(std::move(scripts));
  EXPECT_EQ(ReferencePool::Acquire<LuaLoadScriptsAllCompleteEventArgs>()->Fill().Progress, 4);
}

}  // namespace
}  // namespace hearth
