/*
 * Checks the event-argument classes directly from C++, with no engine and no script state. Objects
 * are filled, then cleared or sent round the reference pool, and their fields compared with what
 * should have been reset or kept. Releasing an object clears it, and the next Acquire of that
 * class hands the same object back. The pool is shared by the whole process and nothing here
 * empties it, so the pool tests release an object and acquire the same class again straight away.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/core/reference_pool.h"
#include "host/app/close_ui_form_event_args.h"
#include "host/app/get_or_create_window_event_args.h"
#include "host/app/lua_event_args.h"
#include "host/app/lua_init_complete_event_args.h"
#include "host/app/lua_init_progress_event_args.h"
#include "host/app/lua_load_scripts_all_complete_event_args.h"
#include "host/app/lua_load_scripts_complete_event_args.h"
#include "host/app/open_ui_form_start_event_args.h"
#include "host/app/pre_load_all_complete_event_args.h"
#include "host/app/pre_load_complete_event_args.h"
#include "host/app/quality_change_event_args.h"

namespace hearth {
namespace {

using framework::ReferencePool;

TEST(EventArgsTest, EveryClassHasItsOwnFixedId) {
  const std::int32_t ids[] = {
      LuaEventArgs::EventId(),           LuaInitCompleteEventArgs::EventId(),
      LuaInitProgressEventArgs::EventId(), LuaLoadScriptsCompleteEventArgs::EventId(),
      LuaLoadScriptsAllCompleteEventArgs::EventId(), PreLoadCompleteEventArgs::EventId(),
      PreLoadAllCompleteEventArgs::EventId(), QualityChangeEventArgs::EventId(),
      OpenUIFormStartEventArgs::EventId(), GetOrCreateWindowEventArgs::EventId(),
      CloseUIFormEventArgs::EventId(),
  };
  EXPECT_EQ(std::set<std::int32_t>(std::begin(ids), std::end(ids)).size(), std::size(ids));
  // Asking twice must give the same number, which rules out an id drawn anew on each call.
  EXPECT_EQ(LuaEventArgs::EventId(), LuaEventArgs::EventId());
  LuaEventArgs a, b;
  EXPECT_EQ(a.Id(), b.Id());
  EXPECT_EQ(a.Id(), LuaEventArgs::EventId());
}

TEST(EventArgsTest, NewInstancesStartAtZeroAndFillSetsEveryField) {
  LuaEventArgs fresh;
  // A new object starts at 0, whereas a cleared one holds -1, so the two states can be told apart.
  EXPECT_EQ(fresh.LuaEventID, 0);
  EXPECT_FALSE(fresh.UserData.has_value());

  GetOrCreateWindowEventArgs window;
  // Window and UserData are both std::any, so the compiler would not notice if Fill swapped them.
  // Giving one an int and the other a string makes the any_cast below throw in that case.
  window.Fill("Assets/x", "Main", std::any(7), 12, "UI", std::any(std::string("data")));
  EXPECT_EQ(window.UIAssetName, "Assets/x");
  EXPECT_EQ(window.WindowName, "Main");
  EXPECT_EQ(std::any_cast<int>(window.Window), 7);
  EXPECT_EQ(window.SerialId, 12);
  EXPECT_EQ(window.GroupName, "UI");
  EXPECT_EQ(std::any_cast<std::string>(window.UserData), "data");
  window.Clear();
  EXPECT_FALSE(window.Window.has_value());
  EXPECT_FALSE(window.UserData.has_value());
  EXPECT_EQ(window.UIAssetName, "");
  EXPECT_EQ(window.WindowName, "Main");  // not among the cleared fields
  EXPECT_EQ(window.SerialId, 12);
}

TEST(EventArgsTest, PooledLuaEventArgsComeBackCleared) {
  auto args = ReferencePool::Acquire<LuaEventArgs>();
  args->Fill(42, std::any(std::string("payload")));
  // The address is noted before the move empties args, and it serves only for comparison.
  LuaEventArgs* raw = args.get();
  ReferencePool::Release(std::move(args));
  auto again = ReferencePool::Acquire<LuaEventArgs>();
  EXPECT_EQ(again.get(), raw);
  // Fill had set 42, so -1 can only come from the clearing done by the pool.
  EXPECT_EQ(again->LuaEventID, -1);
  EXPECT_FALSE(again->UserData.has_value());
}

TEST(EventArgsTest, AllCompleteEventsKeepWhateverProgressThePooledObjectHeld) {
  auto all = ReferencePool::Acquire<PreLoadAllCompleteEventArgs>();
  all->Progress = 9;
  PreLoadAllCompleteEventArgs* raw = all.get();
  ReferencePool::Release(std::move(all));
  auto again = ReferencePool::Acquire<PreLoadAllCompleteEventArgs>();
  // Stops the test if another object came back, since the 9 is only to be expected in the one
  // released above.
  ASSERT_EQ(again.get(), raw);
  EXPECT_EQ(again->Fill().Progress, 9);

  auto scripts = ReferencePool::Acquire<LuaLoadScriptsAllCompleteEventArgs>();
  scripts->Progress = 4;
  ReferencePool::Release(std::move(scripts));
  // The temporary handle lives until the end of the whole expression, so the object that Fill
  // returns a reference to is still held when Progress is read.
  EXPECT_EQ(ReferencePool::Acquire<LuaLoadScriptsAllCompleteEventArgs>()->Fill().Progress, 4);
}

TEST(EventArgsTest, ClearResetsExactlyTheListedFields) {
  OpenUIFormStartEventArgs open;
  open.Fill(3, "Assets/ui", std::any(1));
  open.Clear();
  EXPECT_EQ(open.SerialId, -1);
  EXPECT_EQ(open.UIAssetName, "");
  EXPECT_FALSE(open.UserData.has_value());

  CloseUIFormEventArgs close;
  close.Fill("Assets/ui", 5, "UI", std::any(1));
  close.Clear();
  EXPECT_EQ(close.UIAssetName, "");
  EXPECT_FALSE(close.UserData.has_value());
  // Unlike the open-form event above, whose serial number becomes -1, this one keeps its 5.
  EXPECT_EQ(close.SerialId, 5);
  EXPECT_EQ(close.GroupName, "UI");

  PreLoadCompleteEventArgs preload;
  preload.Fill(1, 10, "Assets/a", std::any(2));
  preload.Clear();
  // Clear leaves these fields alone, so a reused object shows its old progress and name until the
  // next Fill.
  EXPECT_EQ(preload.Progress, 1);
  EXPECT_EQ(preload.MaxProgress, 10);
  EXPECT_EQ(preload.AssetName, "Assets/a");
}

}  // namespace
}  // namespace hearth
