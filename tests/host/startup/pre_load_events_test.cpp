/*
 * Checks the preload event arguments directly in C++, without a booted host: the two classes have
 * different ids, and neither a Fill without arguments nor a Clear resets the fields.
 */
#include "host/startup/pre_load_events.h"

#include <gtest/gtest.h>

#include "framework/core/reference_pool.h"

namespace hearth {
namespace {

using framework::ReferencePool;

TEST(PreLoadEventsTest, EachClassHasItsOwnFixedId) {
  EXPECT_NE(PreLoadCompleteEventArgs::EventId(), PreLoadAllCompleteEventArgs::EventId());
  EXPECT_EQ(PreLoadCompleteEventArgs().Id(), PreLoadCompleteEventArgs::EventId());
}

TEST(PreLoadEventsTest, AllCompleteKeepsWhateverProgressThePooledObjectHeld) {
  auto all = ReferencePool::Acquire<PreLoadAllCompleteEventArgs>();
  all->Progress = 9;
  PreLoadAllCompleteEventArgs* raw = all.get();
  ReferencePool::Release(std::move(all));
  auto again = ReferencePool::Acquire<PreLoadAllCompleteEventArgs>();
  // The pool has to hand back the very object released above; otherwise the 9 read below would not
  // show that Progress survived the release.
  ASSERT_EQ(again.get(), raw);
  EXPECT_EQ(again->Fill().Progress, 9);
}

TEST(PreLoadEventsTest, ClearKeepsEveryField) {
  PreLoadCompleteEventArgs preload;
  preload.Fill(1, 10, "Assets/a", std::any(2));
  preload.Clear();
  EXPECT_EQ(preload.Progress, 1);
  EXPECT_EQ(preload.MaxProgress, 10);
  EXPECT_EQ(preload.AssetName, "Assets/a");
  EXPECT_EQ(std::any_cast<int>(preload.Asset), 2);
}

}  // namespace
}  // namespace hearth
