// The window list and the UI-form manager's script-window operations through real windows: the
// escape key injected through engine input, the escape order across groups, stale entries, and
// the close operations scripts call on ClientApp.UI.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/ui/window_test.h"

namespace hearth {
namespace {

// Opens windows in several groups, all on one script that notes the package name when the window
// is escaped, and checks which serials are still open after escape presses or close calls from
// Lua. Each group has a list of serials in UIExtension, filled as windows open; an escape picks
// its target from those lists. The lists are static, so they outlive the windows and must be reset
// between cases that share one test. Open returns while the form is still loading, and Settle lets
// it finish.
class UIExtensionLuaTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    AddScript("ui.test.escape", R"(
      function OnEscape() note(self:GetPackageName()) end)");
  }
  // Returns the serial at once. Tests that need a form still loading rely on this and leave out
  // Settle.
  int Open(const std::string& asset, const std::string& group) {
    return Eval<int>("return ClientApp.UI:OpenUI('" + asset + "', '" + group +
                     "', UILuaData('ui.test.escape'))");
  }
  // Settles after each window, so the windows finish opening in the order given and "newest" is
  // well defined.
  std::vector<int> OpenAll(const std::vector<std::pair<const char*, const char*>>& windows) {
    std::vector<int> serials;
    for (const auto& [asset, group] : windows) {
      serials.push_back(Open(asset, group));
      Settle();
    }
    return serials;
  }
};

TEST_F(UIExtensionLuaTest, EscapeClosesTheTopWindowOfTheFirstGroupInPriority) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> windows;  // in opening order
    const char* escapes;
  };
  const Case cases[] = {
      // Newest first within a group; Box before UI.
      {{{"Bag", "UI"}, {"Shop", "UI"}, {"Mail", "Box"}}, "Mail,Shop,Bag"},
      // Guide before a newer Card, Card before Box.
      {{{"Mail", "Guide"}, {"Shop", "Card"}, {"Bag", "Box"}}, "Mail,Shop,Bag"},
      // MainUI and EffectUI are tracked too; "Main" is not.
      {{{"Tips", "Main"}, {"Bag", "MainUI"}, {"Shop", "EffectUI"}}, "Shop,Bag"},
  };
  for (const Case& c : cases) {
    // Earlier cases leave windows, list entries and notes behind; all three are cleared so that
    // each row starts from nothing.
    ClientApp::Component<framework::UIComponent>()->CloseAllLoadedUIForms();
    UIExtension::ResetLists();
    ClearNotes();
    const std::vector<int> serials = OpenAll(c.windows);
    // Presses once more than there are windows; the extra press finds nothing to escape and must
    // add no note. In the last row the window in "Main" is not tracked, so two presses are spare.
    for (std::size_t i = 0; i <= c.windows.size(); ++i) PressEscape();
    EXPECT_EQ(notes(), c.escapes);
    EXPECT_EQ(UIExtension::GetTopUIFromList(), -1);
  }
}

TEST_F(UIExtensionLuaTest, AStaleEntryIsDroppedByOneEscapeThatEscapesNothing) {
  const int bag = Open("Bag", "UI");
  Settle();
  // No window has serial 99. Added after Bag, it sits on top of the "UI" list and is what the next
  // escape finds.
  Exec("UIExtension.AddUIToList(99, 'UI')");
  PressEscape();
  EXPECT_TRUE(IsOpen(bag));
  EXPECT_EQ(notes(), "");
  EXPECT_EQ(*UIExtension::GroupList("UI"), std::vector<int>{bag});
  PressEscape();
  EXPECT_FALSE(IsOpen(bag));
  EXPECT_EQ(notes(), "Bag");
}

TEST_F(UIExtensionLuaTest, ScriptsEditTheListThroughTheStatics) {
  // Serial 5 stands in two lists, and one DelUIFromList removes only the entry in Guide, though
  // the one in Card was added first.
  Exec(R"(
    UIExtension.AddUIToList(5, 'Card')
    UIExtension.AddUIToList(5, 'Guide')
    UIExtension.DelUIFromList(5))");
  EXPECT_TRUE(UIExtension::GroupList("Guide")->empty());
  EXPECT_EQ(*UIExtension::GroupList("Card"), std::vector<int>{5});
}

TEST_F(UIExtensionLuaTest, CloseAllUIKeepsThePackageGroupAndTheFormsStillLoading) {
  const std::vector<int> open =
      OpenAll({{"Bag", "UI"}, {"Shop", "Box"}, {"Mail", "Package"}, {"Tips", "Main"}});
  // No Settle here, so this form is still loading when CloseAllUI runs.
  const int loading = Open("Bag", "Guide");
  ASSERT_TRUE(ClientApp::Component<framework::UIComponent>()->IsLoadingUIForm(loading));
  Exec("ClientApp.UI:CloseAllUI()");
  EXPECT_FALSE(IsOpen(open[0]));
  EXPECT_FALSE(IsOpen(open[1]));
  EXPECT_TRUE(IsOpen(open[2]));
  EXPECT_FALSE(IsOpen(open[3]));
  // Lets the pending load finish: the form opens afterwards, which shows that its load was not
  // cancelled.
  Settle();
  EXPECT_TRUE(IsOpen(loading));
}

TEST_F(UIExtensionLuaTest, CloseGroupUIClosesEveryFormOfTheGroupOnly) {
  const std::vector<int> open = OpenAll({{"Bag", "UI"}, {"Shop", "UI"}, {"Mail", "Box"}});
  Exec("ClientApp.UI:CloseGroupUI('UI')");
  EXPECT_FALSE(IsOpen(open[0]));
  EXPECT_FALSE(IsOpen(open[1]));
  EXPECT_TRUE(IsOpen(open[2]));
  // The same operation called as a plain static with the manager as first argument; an unknown
  // group closes nothing.
  Exec("UIExtension.CloseGroupUI(ClientApp.UI, 'NoSuchGroup')");
  EXPECT_TRUE(IsOpen(open[2]));
}

TEST_F(UIExtensionLuaTest, CloseGroupUIExKeepsTheFormsWhoseAssetFileIsListed) {
  const std::vector<int> open =
      OpenAll({{"Bag", "UI"}, {"Shop", "UI"}, {"Tips", "UI"}, {"Mail", "Box"}});
  // "Shop" is matched against the form's asset file name. The number 7 matches no form and does
  // not stop the call.
  Exec("ClientApp.UI:CloseGroupUIEx('UI', {'Shop', 7})");
  EXPECT_FALSE(IsOpen(open[0]));
  EXPECT_TRUE(IsOpen(open[1]));
  EXPECT_FALSE(IsOpen(open[2]));
  EXPECT_TRUE(IsOpen(open[3]));
}

TEST_F(UIExtensionLuaTest, SafeCloseReleasesALoadingFormAndIgnoresUnknownIds) {
  const int serial = Open("Bag", "UI");
  // Called before Settle, so the form is closed while it loads and must not appear once the load
  // completes.
  Exec("ClientApp.UI:SafeCloseUIForm(" + std::to_string(serial) + ")");
  Exec("ClientApp.UI:SafeCloseUIForm(12345)");
  Settle();
  Frames(3);
  EXPECT_FALSE(IsOpen(serial));
  // An unknown id is passed over silently, without even a log line.
  EXPECT_FALSE(Logged("12345"));
  EXPECT_TRUE(UIExtension::GroupList("UI")->empty());
}

}  // namespace
}  // namespace hearth
