// A UI group's stack: cover, reveal, pause, resume and depth after every open, close and refocus,
// paused forms left out of the update, and the group's queries.
#include "framework/ui_forms/ui_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/ui_forms/ui_form_test_world.h"

namespace hearth::framework {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::JournalOf;
using testing::UIFormTestWorld;

// Bottom A, then B which pauses what it covers, then C on top, in a group at depth 2.
class UIGroupTest : public ::testing::Test {
 protected:
  UIGroupTest() {
    w.ui().AddUIGroup("Main", 2);
    for (const char* name : {"A", "B", "C"}) w.WriteForm(name);
  }
  // Returns void because ASSERT_NE requires it, so the forms are handed over through the members
  // a, b and c.
  void OpenThree() {
    a = w.Open("A", "Main");
    b = w.Open("B", "Main", true);
    c = w.Open("C", "Main");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
  }
  UIGroup& group() { return *w.ui().GetUIGroup("Main"); }
  // "A:visible" / "A:hidden" for each form, bottom first.
  std::vector<std::string> Visibility() {
    std::vector<std::string> seen;
    // Goes by the order of opening, which stays A, B, C even after a refocus has changed the
    // stack.
    for (UIForm* form : {a, b, c}) {
      seen.push_back(form->Handle().name() + (form->Logic()->Visible() ? ":visible" : ":hidden"));
    }
    return seen;
  }

  UIFormTestWorld w;
  // Set by OpenThree. A closed form's instance waits in the pool, so its pointer can still be
  // compared after a close.
  UIForm* a = nullptr;
  UIForm* b = nullptr;
  UIForm* c = nullptr;
};

// B is opened with pauseCovered and C without it. A is therefore covered and paused under B, while
// B under C is covered but goes on running.
TEST_F(UIGroupTest, OpeningStacksCoversAndPausesBelowAFormThatPausesWhatItCovers) {
  OpenThree();
  EXPECT_THAT(JournalOf(), ElementsAre(
                               // A alone
                               "A:Init(ud)", "A:Open(ud)", "A:Depth(2,1)",
                               // B on top: A covered and, below B, paused
                               "B:Init(ud)", "B:Open(ud)", "B:Depth(2,2)", "A:Cover", "A:Pause",
                               // C on top: B covered; A was already both
                               "C:Init(ud)", "C:Open(ud)", "C:Depth(2,3)", "B:Cover"));
  EXPECT_EQ(group().CurrentUIForm(), c);
  EXPECT_THAT(group().GetAllUIForms(), ElementsAre(c, b, a));
  EXPECT_EQ(a->DepthInUIGroup(), 1);
  EXPECT_EQ(b->DepthInUIGroup(), 2);
  EXPECT_EQ(c->DepthInUIGroup(), 3);
  // Pausing hides a form and covering alone does not, so B stays visible under C.
  EXPECT_THAT(Visibility(), ElementsAre("A:hidden", "B:visible", "C:visible"));
}

TEST_F(UIGroupTest, PausedFormsGetNoUpdate) {
  OpenThree();
  const int a_before = w.LogicOf(*a).updates;
  const int b_before = w.LogicOf(*b).updates;
  const int c_before = w.LogicOf(*c).updates;
  w.world().RunFrames(5);
  EXPECT_EQ(w.LogicOf(*a).updates, a_before);
  // B is covered yet still gets one update per frame; only the pause stops them, as for A.
  EXPECT_EQ(w.LogicOf(*b).updates, b_before + 5);
  EXPECT_EQ(w.LogicOf(*c).updates, c_before + 5);
}

// Closing C leaves A untouched, because B still covers and pauses it. Once B goes, A is resumed
// before it is revealed, and gets no depth call since its place stays 1.
TEST_F(UIGroupTest, ClosingRevealsAndResumesFromTheTopDown) {
  OpenThree();
  Journal().clear();
  w.ui().CloseUIForm(*c);
  EXPECT_THAT(JournalOf(), ElementsAre("C:Close(normal,-)", "B:Reveal"));
  Journal().clear();
  w.ui().CloseUIForm(*b);
  EXPECT_THAT(JournalOf(), ElementsAre("B:Close(normal,-)", "A:Resume", "A:Reveal"));
  EXPECT_TRUE(a->Logic()->Visible());
  EXPECT_EQ(group().CurrentUIForm(), a);
  EXPECT_EQ(a->DepthInUIGroup(), 1);
}

// C moves from place 3 to 2. A is resumed because B was what paused it, but not revealed, as C
// still covers it.
TEST_F(UIGroupTest, ClosingTheMiddleFormRenumbersAndResumesWhatItPaused) {
  OpenThree();
  Journal().clear();
  w.ui().CloseUIForm(*b);
  EXPECT_THAT(JournalOf(), ElementsAre("B:Close(normal,-)", "C:Depth(2,2)", "A:Resume"));
  EXPECT_THAT(group().GetAllUIForms(), ElementsAre(c, a));
  EXPECT_TRUE(a->Logic()->Visible());
}

TEST_F(UIGroupTest, RefocusPutsAFormOnTopAndRefreshesBeforeOnRefocus) {
  OpenThree();
  Journal().clear();
  w.ui().RefocusUIForm(*a, std::string("back"));
  // The refresh walks the new stack A, C, B from the top. A rises from 1 to 3 and C drops to 2 and
  // becomes covered; B drops to 1 and was covered already, so it gets a depth alone. B still
  // pauses what it covers, but nothing is left below it.
  EXPECT_THAT(JournalOf(), ElementsAre("A:Depth(2,3)", "A:Resume", "A:Reveal", "C:Depth(2,2)",
                                       "C:Cover", "B:Depth(2,1)", "A:Refocus(back)"));
  EXPECT_THAT(group().GetAllUIForms(), ElementsAre(a, c, b));
  EXPECT_THAT(Visibility(), ElementsAre("A:visible", "B:visible", "C:visible"));
}

TEST_F(UIGroupTest, ANewGroupDepthReachesEveryForm) {
  OpenThree();
  Journal().clear();
  group().SetDepth(5);
  EXPECT_THAT(JournalOf(), ElementsAre("C:Depth(5,3)", "B:Depth(5,2)", "A:Depth(5,1)"));
  Journal().clear();
  // Setting the same depth again must not call the forms.
  group().SetDepth(5);
  EXPECT_THAT(JournalOf(), IsEmpty());
}

TEST_F(UIGroupTest, APausedGroupPausesItsTopFormToo) {
  OpenThree();
  Journal().clear();
  group().SetPause(true);
  // C is now treated as covered and paused. B was covered already and just gets the pause, and A
  // was both, so it hears nothing.
  EXPECT_THAT(JournalOf(), ElementsAre("C:Cover", "C:Pause", "B:Pause"));
  const int c_before = w.LogicOf(*c).updates;
  w.world().RunFrames(2);
  EXPECT_EQ(w.LogicOf(*c).updates, c_before);
  Journal().clear();
  group().SetPause(false);
  // A stays paused when the group resumes, because B above it still pauses what it covers.
  EXPECT_THAT(JournalOf(), ElementsAre("C:Resume", "C:Reveal", "B:Resume"));
}

TEST_F(UIGroupTest, AReopenedFormStartsFreshOnTop) {
  OpenThree();
  w.ui().CloseUIForm(*a);  // A leaves while paused and covered
  EXPECT_EQ(b->DepthInUIGroup(), 1);
  Journal().clear();
  const int serialId = w.ui().OpenUIForm(UIFormTestWorld::Asset("A"), "Main");
  EXPECT_EQ(w.ui().GetUIForm(serialId), a);
  // Neither paused nor covered from before: only its new depth, and C is covered now.
  EXPECT_THAT(JournalOf(), ElementsAre("A:Open(-)", "A:Depth(2,3)", "C:Cover"));
  EXPECT_TRUE(a->Logic()->Visible());
}

TEST_F(UIGroupTest, QueriesBySerialIdAndAsset) {
  OpenThree();
  // The first C is still open and so not in the pool, which makes this a separate instance of the
  // same asset.
  UIForm* second_c = w.Open("C", "Main");
  ASSERT_NE(second_c, nullptr);
  EXPECT_EQ(group().UIFormCount(), 4);
  EXPECT_TRUE(group().HasUIForm(b->SerialId()));
  EXPECT_FALSE(group().HasUIForm(99));
  EXPECT_TRUE(group().HasUIForm(UIFormTestWorld::Asset("A")));
  EXPECT_FALSE(group().HasUIForm("Assets/UI/Z.template"));
  EXPECT_EQ(group().GetUIForm(a->SerialId()), a);
  EXPECT_EQ(group().GetUIForm(UIFormTestWorld::Asset("C")), second_c);  // the topmost
  EXPECT_THAT(group().GetUIForms(UIFormTestWorld::Asset("C")), ElementsAre(second_c, c));
  EXPECT_EQ(group().GetUIForm(99), nullptr);
}

}  // namespace
}  // namespace hearth::framework
