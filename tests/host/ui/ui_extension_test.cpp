// The window list on its own: which list a group feeds, re-adding, the removal order (which is
// not the escape order) and the top of the lists.
#include "host/ui/ui_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace hearth {
namespace {

// Drives the static per-group id lists without a host: ids enter through AddUIToList, leave
// through DelUIFromList, and the effect is read back with GroupList and GetTopUIFromList. The
// lists are static state shared by the tests, so the fixture empties them on both sides of each
// one. Two case tables cover the two group orders separately, because the order that chooses the
// top is not the order that chooses where an id is removed.
class UIExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override { UIExtension::ResetLists(); }
  void TearDown() override { UIExtension::ResetLists(); }
  // Dereferences without a null check, so the group must be a tracked one. The result is a copy
  // and does not follow later changes.
  static std::vector<int> List(const std::string& group) { return *UIExtension::GroupList(group); }
};

TEST_F(UIExtensionTest, OnlyTheSixTrackedGroupsAreListedAndNamesAreExact) {
  for (const char* group : {"Guide", "Card", "EffectUI", "Box", "MainUI", "UI"}) {
    EXPECT_NE(UIExtension::GroupList(group), nullptr) << group;
  }
  for (const char* group : {"Main", "Tips", "Package", "ui", "UI ", ""}) {
    EXPECT_EQ(UIExtension::GroupList(group), nullptr) << group;
    // Adding to an untracked name has to be ignored: the -1 after the loop shows that no id 1
    // reached a list.
    UIExtension::AddUIToList(1, group);
  }
  EXPECT_EQ(UIExtension::GetTopUIFromList(), -1);
}

TEST_F(UIExtensionTest, AddingAnIdAgainMakesItTheMostRecent) {
  UIExtension::AddUIToList(1, "UI");
  UIExtension::AddUIToList(2, "UI");
  UIExtension::AddUIToList(1, "UI");
  EXPECT_EQ(List("UI"), (std::vector<int>{2, 1}));
  EXPECT_EQ(UIExtension::GetTopUIFromList(), 1);
}

TEST_F(UIExtensionTest, TheTopIsTheNewestOfTheFirstNonEmptyListInEscapePriority) {
  struct Case {
    std::vector<std::pair<int, const char*>> adds;
    int top;
  };
  // Neighbouring groups are paired, which chains to Guide, Card, EffectUI, Box, MainUI, UI. With 1
  // in Guide and 2 in Card the older id 1 wins, so group priority comes before age.
  const Case cases[] = {
      {{{1, "UI"}, {2, "UI"}, {3, "Box"}}, 3}, {{{1, "Box"}, {2, "Card"}}, 2},
      {{{1, "Guide"}, {2, "Card"}}, 1},        {{{1, "UI"}, {2, "MainUI"}}, 2},
      {{{1, "MainUI"}, {2, "Box"}}, 2},        {{{1, "Box"}, {2, "EffectUI"}}, 2},
      {{{1, "EffectUI"}, {2, "Card"}}, 2},     {{}, -1},
  };
  for (const Case& c : cases) {
    UIExtension::ResetLists();
    for (const auto& [id, group] : c.adds) UIExtension::AddUIToList(id, group);
    EXPECT_EQ(UIExtension::GetTopUIFromList(), c.top);
  }
}

TEST_F(UIExtensionTest, RemovalTakesOneOccurrenceFromTheFirstListInRemovalOrder) {
  // Removal order: Guide, Box, MainUI, UI, Card, EffectUI.
  struct Case {
    std::vector<const char*> groups;  // where id 7 was added by hand
    const char* removed_from;
  };
  // In the two-group cases the group added first keeps its id: for Card then Guide, Guide ends
  // empty and Card still holds 7.
  const Case cases[] = {
      {{"Card", "Guide"}, "Guide"}, {{"UI", "Box"}, "Box"}, {{"EffectUI", "Card"}, "Card"},
      {{"UI", "MainUI"}, "MainUI"}, {{"Card", "UI"}, "UI"}, {{"EffectUI"}, "EffectUI"},
  };
  for (const Case& c : cases) {
    UIExtension::ResetLists();
    for (const char* group : c.groups) UIExtension::AddUIToList(7, group);
    UIExtension::DelUIFromList(7);
    for (const char* group : c.groups) {
      const bool removed = std::string(group) == c.removed_from;
      EXPECT_EQ(List(group), removed ? std::vector<int>{} : std::vector<int>{7})
          << group << " after removing from " << c.removed_from;
    }
  }
}

TEST_F(UIExtensionTest, RemovingAnUnlistedIdChangesNothing) {
  UIExtension::AddUIToList(1, "UI");
  UIExtension::DelUIFromList(2);
  EXPECT_EQ(List("UI"), std::vector<int>{1});
}

}  // namespace
}  // namespace hearth
