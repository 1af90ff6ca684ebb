#include "host/ui/window_events.h"

#include <gtest/gtest.h>

#include <set>

namespace hearth {
namespace {

TEST(WindowEventsTest, EveryClassHasItsOwnFixedId) {
  const std::int32_t ids[] = {OpenUIFormStartEventArgs::EventId(),
                              GetOrCreateWindowEventArgs::EventId(),
                              CloseUIFormEventArgs::EventId()};
  EXPECT_EQ(std::set<std::int32_t>(std::begin(ids), std::end(ids)).size(), std::size(ids));
  EXPECT_EQ(CloseUIFormEventArgs().Id(), CloseUIFormEventArgs::EventId());
}

TEST(WindowEventsTest, FillSetsEveryFieldInItsArgumentOrder) {
  GetOrCreateWindowEventArgs window;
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

TEST(WindowEventsTest, ClearResetsExactlyTheListedFields) {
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
  EXPECT_EQ(close.SerialId, 5);
  EXPECT_EQ(close.GroupName, "UI");
}

}  // namespace
}  // namespace hearth
