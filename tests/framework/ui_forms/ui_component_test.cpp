// The UI-form manager: opening forms from real templates through the resource manager, the
// failures it reports, closing (also while loading), the instance pool, and its teardown.
#include "framework/ui_forms/ui_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/ui_forms/ui_form_test_world.h"

namespace hearth::framework {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::JournalOf;
using testing::UIFormTestWorld;

// GoogleTest builds a new fixture for each test, so each starts with its own engine, an empty
// journal and serial ids that count from 1. That is why the tests can write ids and journal lines
// as literals.
class UIComponentTest : public ::testing::Test {
 protected:
  UIComponentTest() {
    // Depth 3 is the first number in the "Depth(3,1)" journal lines; the second is the form's
    // place in the group, where 1 is the bottom.
    w.ui().AddUIGroup("UI", 3);
    w.WriteForm("Login");
  }
  // Counts entries of type Error alone. An exception thrown by a form logic is logged under the
  // type Exception and has to be counted separately.
  int ErrorsWith(const std::string& fragment) {
    return w.world().log().Count(engine::LogType::Error, {fragment});
  }
  UIFormTestWorld w;
};

// An open has two halves: the call hands out a serial id and starts the load, and a later frame
// creates the form. The checks before Settle see the first half, where the id is loading but has
// no form yet.
TEST_F(UIComponentTest, AnOpenLoadsTheTemplateAndOpensTheFormOnALaterFrame) {
  const std::string asset = UIFormTestWorld::Asset("Login");
  const int serialId = w.ui().OpenUIForm(asset, "UI", 0, false, std::string("hello"));
  EXPECT_EQ(serialId, 1);
  EXPECT_TRUE(w.ui().IsLoadingUIForm(serialId));
  EXPECT_TRUE(w.ui().IsLoadingUIForm(asset));
  EXPECT_THAT(w.ui().GetAllLoadingUIFormSerialIds(), ElementsAre(1));
  EXPECT_FALSE(w.ui().HasUIForm(serialId));

  w.Settle();
  EXPECT_FALSE(w.ui().IsLoadingUIForm(serialId));
  UIForm* form = w.ui().GetUIForm(serialId);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form, w.ui().GetUIForm(asset));
  EXPECT_EQ(form->UIFormAssetName(), asset);
  EXPECT_EQ(form->Group(), w.ui().GetUIGroup("UI"));
  EXPECT_EQ(form->DepthInUIGroup(), 1);
  EXPECT_EQ(form->Handle().name(), "Login");
  EXPECT_EQ(form->Logic()->form(), form);
  EXPECT_TRUE(form->Logic()->Available());
  EXPECT_TRUE(form->Logic()->Visible());
  EXPECT_TRUE(w.ui().IsValidUIForm(form));
  EXPECT_THAT(w.ui().GetAllLoadedUIForms(), ElementsAre(form));
  // OnInit and OnOpen both receive the user data, and the depth arrives last, once the form is
  // open in its group.
  EXPECT_THAT(JournalOf(),
              ElementsAre("Login:Init(hello)", "Login:Open(hello)", "Login:Depth(3,1)"));
  EXPECT_THAT(w.events(), ElementsAre("success:1:hello"));
  // The instance holds one reference on its asset. The pool and teardown tests watch this count to
  // see that an instance gave its asset back.
  EXPECT_EQ(w.resources().ReferenceCount(asset), 1);

  EXPECT_EQ(w.ui().OpenUIForm(asset, "UI"), 2);  // serial ids count up
}

struct FailureCase {
  const char* name;
  std::string asset;  // written when `text` is not empty
  std::string text;
  std::string group;
  // -1 when the open is refused inside the call, as for an unknown group. A failure that comes out
  // of the load has a real id, which is 1 here because it is the first open.
  int serial_id;  // what OpenUIForm returns
  // A part of the expected message; the full text may hold more around it, such as the asset name.
  std::string message;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class UIComponentFailureTest : public UIComponentTest,
                               public ::testing::WithParamInterface<FailureCase> {};

// One body for every way an open can fail. The caller must get exactly one failure event with its
// own user data, and no instance, asset reference, loading id or logic call may remain.
TEST_P(UIComponentFailureTest, IsLoggedAndAnnouncedAndLeavesNothingBehind) {
  const FailureCase& c = GetParam();
  // An empty text means nothing is written: "Login" already exists from the fixture, which leaves
  // the group as the sole cause of failure, and "Absent" has to stay missing.
  if (!c.text.empty()) w.WriteAsset(c.asset, c.text);
  EXPECT_EQ(w.ui().OpenUIForm(c.asset, c.group, 0, true, std::string("mine")), c.serial_id);
  w.Settle();
  EXPECT_THAT(w.events(), ElementsAre("failure:" + std::to_string(c.serial_id) + ":" + c.asset +
                                      ":" + c.group + ":mine"));
  ASSERT_EQ(w.failure_messages.size(), 1u);
  EXPECT_THAT(w.failure_messages[0], HasSubstr(c.message));
  EXPECT_THAT(w.failure_messages[0], HasSubstr(c.asset));
  // The announced message must also be in the error log, and just once, so that a failure is not
  // reported twice.
  EXPECT_EQ(ErrorsWith(w.failure_messages[0]), 1);
  EXPECT_TRUE(w.ui().GetAllLoadedUIForms().empty());
  EXPECT_TRUE(w.ui().GetAllLoadingUIFormSerialIds().empty());
  EXPECT_EQ(w.InstanceCount(), 0);
  // Matters most for the cases whose asset does load but cannot be used: that reference has to be
  // returned as well.
  EXPECT_EQ(w.resources().ReferenceCount(c.asset), 0);
  EXPECT_TRUE(JournalOf().empty());
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIComponentFailureTest,
    ::testing::Values(FailureCase{"UnknownGroup", UIFormTestWorld::Asset("Login"), "", "Nowhere",
                                  -1, "no UI group named 'Nowhere'"},
                      FailureCase{"MissingFile", UIFormTestWorld::Asset("Absent"), "", "UI", 1,
                                  "cannot load the UI form"},
                      FailureCase{"BrokenTemplate", UIFormTestWorld::Asset("Broken"),
                                  R"({"name": 5})", "UI", 1, "name: expected a string"},
                      FailureCase{"TemplateWithoutLogic", UIFormTestWorld::Asset("Bare"),
                                  R"({"name": "Bare"})", "UI", 1, "has no UIFormLogic"},
                      FailureCase{"NotATemplate", "Assets/UI/Notes.txt", "just words", "UI", 1,
                                  "not an object template"}),
    [](const auto& info) { return info.param.name; });

// A load under way is not stopped by a close; the manager drops the id at once and gives the asset
// back when it arrives. Two opens of one asset show that closing by id leaves the other one
// loading.
TEST_F(UIComponentTest, ClosingWhileLoadingReleasesTheFormOnArrival) {
  const std::string asset = UIFormTestWorld::Asset("Login");
  const int first = w.ui().OpenUIForm(asset, "UI");
  const int second = w.ui().OpenUIForm(asset, "UI");
  w.ui().CloseUIForm(first);
  EXPECT_FALSE(w.ui().IsLoadingUIForm(first));
  EXPECT_TRUE(w.ui().IsLoadingUIForm(second));
  w.ui().CloseAllLoadingUIForms();
  EXPECT_FALSE(w.ui().IsLoadingUIForm(asset));

  w.Settle();
  // A cancelled open ends silently, with neither a success, a failure nor a close event.
  EXPECT_TRUE(w.events().empty());
  EXPECT_TRUE(JournalOf().empty());
  EXPECT_FALSE(w.ui().HasUIForm(first));
  EXPECT_FALSE(w.ui().HasUIForm(second));
  EXPECT_EQ(w.InstanceCount(), 0);
  EXPECT_EQ(w.resources().ReferenceCount(asset), 0);
  EXPECT_EQ(w.world().log().CountType(engine::LogType::Error), 0);
}

// The closed form's pointer stays usable here because its instance waits in the pool and keeps its
// last serial id, 2.
TEST_F(UIComponentTest, ClosingOrRefocusingWhatIsNotOpenOnlyLogs) {
  UIForm* form = w.Open("Login", "UI");
  UIForm* closed = w.Open("Login", "UI");
  ASSERT_NE(form, nullptr);
  ASSERT_NE(closed, nullptr);
  w.ui().CloseUIForm(*closed);
  // Lets the bus dispatch the close event first, so that the snapshot below contains it and a
  // later comparison shows only new events.
  w.world().RunFrames(1);
  const auto events = w.events();
  testing::Journal().clear();

  w.ui().CloseUIForm(42, std::string("x"));
  w.ui().CloseUIForm(closed->SerialId());
  w.ui().CloseUIForm(*closed);
  w.ui().RefocusUIForm(*closed);
  w.world().RunFrames(2);
  EXPECT_EQ(ErrorsWith("serial id 42"), 1);
  // Three calls name the closed form: the close by id, the close by reference and the refocus. The
  // entry for id 42 does not match this fragment, since "serial id " is followed there by a 4.
  EXPECT_EQ(ErrorsWith("serial id 2"), 3);
  EXPECT_EQ(w.events(), events);
  EXPECT_TRUE(JournalOf().empty());
  EXPECT_TRUE(w.ui().IsValidUIForm(form));
  EXPECT_FALSE(w.ui().IsValidUIForm(closed));
  // Still one: closing a form that is already pooled must not put it into the pool twice.
  EXPECT_EQ(w.ui().PooledInstanceCount(), 1);
}

// Closing and reopening take effect inside the call, while their events wait for the bus to
// dispatch them on the next frame.
TEST_F(UIComponentTest, AClosedFormGoesToThePoolAndIsReopenedThereInsideOpenUIForm) {
  UIForm* form = w.Open("Login", "UI", false, "first");
  ASSERT_NE(form, nullptr);
  // A handle reads as null once its object is destroyed, so the comparison further down also
  // proves that the instance survived in the pool.
  const engine::Handle<UIForm> handle(form);
  w.ui().CloseUIForm(form->SerialId(), std::string("bye"));
  EXPECT_FALSE(w.ui().HasUIForm(1));
  EXPECT_FALSE(form->Logic()->Available());
  EXPECT_FALSE(form->Handle().activeSelf());
  EXPECT_EQ(w.ui().PooledInstanceCount(UIFormTestWorld::Asset("Login")), 1);
  w.world().RunFrames(1);
  EXPECT_THAT(w.events(), ElementsAre("success:1:first",
                                      "closed:1:" + UIFormTestWorld::Asset("Login") + ":UI:bye"));

  testing::Journal().clear();
  const int serialId =
      w.ui().OpenUIForm(UIFormTestWorld::Asset("Login"), "UI", 0, false, std::string("again"));
  EXPECT_EQ(serialId, 2);
  // Opened inside the call: same instance, no second OnInit, no load.
  EXPECT_EQ(w.ui().GetUIForm(serialId), handle.Get());
  EXPECT_EQ(form->SerialId(), 2);
  EXPECT_TRUE(form->Handle().activeSelf());
  EXPECT_EQ(w.resources().pending_load_count(), 0u);
  EXPECT_THAT(JournalOf(), ElementsAre("Login:Open(again)", "Login:Depth(3,1)"));
  EXPECT_EQ(w.ui().PooledInstanceCount(), 0);
  EXPECT_EQ(w.InstanceCount(), 1);
  w.world().RunFrames(1);
  EXPECT_EQ(w.events().back(), "success:2:again");
}

// The pool is empty when both opens are made, so each load ends in an instance of its own with its
// own asset reference. The group lists them topmost first, hence b before a.
TEST_F(UIComponentTest, TwoOpensOfOneAssetAtOnceGiveTwoInstances) {
  const std::string asset = UIFormTestWorld::Asset("Login");
  const int first = w.ui().OpenUIForm(asset, "UI");
  const int second = w.ui().OpenUIForm(asset, "UI");
  w.Settle();
  UIForm* a = w.ui().GetUIForm(first);
  UIForm* b = w.ui().GetUIForm(second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(&a->Handle(), &b->Handle());
  EXPECT_THAT(w.ui().GetUIForms(asset), ElementsAre(b, a));
  EXPECT_EQ(w.InstanceCount(), 2);
  EXPECT_EQ(w.resources().ReferenceCount(asset), 2);
}

// Trimming happens within CloseUIForm, with no frame in between: after the first close the pool
// holds 1 of 1, the second makes it 2 and the oldest goes at once.
TEST_F(UIComponentTest, ThePoolKeepsAtMostItsCapacityAndDestroysTheOldest) {
  w.ui().m_InstanceCapacity = 1;
  w.WriteForm("Shop");
  const engine::Handle<UIForm> login(w.Open("Login", "UI"));
  const engine::Handle<UIForm> shop(w.Open("Shop", "UI"));
  ASSERT_FALSE(login.IsNull());
  ASSERT_FALSE(shop.IsNull());
  w.ui().CloseUIForm(*login);
  EXPECT_FALSE(login.IsNull());
  w.ui().CloseUIForm(*shop);
  EXPECT_TRUE(login.IsNull());  // the older closed instance left the pool, destroyed
  EXPECT_FALSE(shop.IsNull());
  EXPECT_EQ(w.ui().PooledInstanceCount(), 1);
  EXPECT_EQ(w.resources().ReferenceCount(UIFormTestWorld::Asset("Login")), 0);
  EXPECT_EQ(w.resources().ReferenceCount(UIFormTestWorld::Asset("Shop")), 1);
}

TEST_F(UIComponentTest, ThePoolReopensTheNewestLiveInstanceOfTheAssetAndTrimsTheOldestOfAll) {
  w.WriteForm("Shop");
  const std::string login = UIFormTestWorld::Asset("Login");
  const engine::Handle<UIForm> a1(w.Open("Login", "UI"));
  const engine::Handle<UIForm> a2(w.Open("Login", "UI"));
  const engine::Handle<UIForm> a3(w.Open("Login", "UI"));
  const engine::Handle<UIForm> shop(w.Open("Shop", "UI"));
  ASSERT_FALSE(a1.IsNull() || a2.IsNull() || a3.IsNull() || shop.IsNull());
  // The order of these closes is the order of age in the pool, and both the reuse and the trimming
  // below depend on it.
  for (const auto& form : {a1, shop, a2, a3}) w.ui().CloseUIForm(*form);  // a3 is the newest
  EXPECT_EQ(w.ui().PooledInstanceCount(login), 3);
  w.engine().Destroy(a3->Handle(), true);  // behind the manager's back

  // The newest Login that still exists; the destroyed one is skipped, not reused.
  const int reopened = w.ui().OpenUIForm(login, "UI");
  EXPECT_EQ(w.ui().GetUIForm(reopened), a2.Get());
  w.world().RunFrames(1);  // the destroyed instance is forgotten, its asset given back
  EXPECT_EQ(w.ui().PooledInstanceCount(), 2);
  // The two references left belong to a1 in the pool and a2, which is open again; the one held by
  // a3 was returned.
  EXPECT_EQ(w.resources().ReferenceCount(login), 2);

  // Over capacity the least recently closed go first, whatever their asset: a1, then Shop.
  w.ui().m_InstanceCapacity = 1;
  // This close brings the pool to a1, Shop and a2 against a capacity of 1, so two instances have
  // to go.
  w.ui().CloseUIForm(*a2);
  EXPECT_TRUE(a1.IsNull());
  EXPECT_TRUE(shop.IsNull());
  EXPECT_FALSE(a2.IsNull());
  EXPECT_EQ(w.ui().PooledInstanceCount(login), 1);
  EXPECT_EQ(w.ui().PooledInstanceCount(UIFormTestWorld::Asset("Shop")), 0);
  EXPECT_EQ(w.ui().GetUIForm(w.ui().OpenUIForm(login, "UI")), a2.Get());
}

TEST_F(UIComponentTest, APooledInstanceUnusedPastItsExpiryIsDestroyed) {
  // Ten frames make 1 s. The instance expires after 2 s and a release pass comes every 1 s, so it
  // should be gone by about 3 s; checking at 3.5 s leaves some margin.
  w.ui().m_InstanceAutoReleaseInterval = 1;
  w.ui().m_InstanceExpireTime = 2;
  const engine::Handle<UIForm> form(w.Open("Login", "UI"));
  ASSERT_FALSE(form.IsNull());
  w.ui().CloseUIForm(*form);
  w.world().RunFrames(10);  // 1 s of frames: not expired yet
  EXPECT_FALSE(form.IsNull());
  w.world().RunFrames(25);  // 3.5 s: expired, and a release pass has run since
  EXPECT_TRUE(form.IsNull());
  EXPECT_EQ(w.ui().PooledInstanceCount(), 0);
  EXPECT_EQ(w.InstanceCount(), 0);
  EXPECT_EQ(w.resources().ReferenceCount(UIFormTestWorld::Asset("Login")), 0);
}

TEST_F(UIComponentTest, DestroyingTheManagerClosesOpenFormsAsShutdownAndDestroysAllInstances) {
  w.WriteForm("Shop");
  w.WriteForm("Bag");
  const engine::Handle<UIForm> login(w.Open("Login", "UI"));
  const engine::Handle<UIForm> shop(w.Open("Shop", "UI"));
  const engine::Handle<UIForm> bag(w.Open("Bag", "UI"));
  w.ui().CloseUIForm(*bag);
  // Bag's close event must be dispatched before the snapshot, or it would look like an event
  // caused by the shutdown.
  w.world().RunFrames(1);
  const auto events = w.events();
  testing::Journal().clear();

  // The world keeps a plain pointer to the manager, so w.ui() must not be used after this; the
  // checks go through handles, the engine and the resource manager.
  w.engine().Destroy(w.ui(), true);
  // Open forms are closed from the top down, with the shutdown flag and no user data. Bag is
  // already closed in the pool, so it gets no second OnClose.
  EXPECT_THAT(JournalOf(), ElementsAre("Shop:Close(shutdown,-)", "Login:Close(shutdown,-)"));
  EXPECT_TRUE(login.IsNull());
  EXPECT_TRUE(shop.IsNull());
  EXPECT_TRUE(bag.IsNull());
  EXPECT_EQ(w.engine().Find("Framework/UI Form Instances"), nullptr);
  w.world().RunFrames(1);
  EXPECT_EQ(w.events(), events);  // no close events at shutdown
  for (const char* name : {"Login", "Shop", "Bag"}) {
    EXPECT_EQ(w.resources().ReferenceCount(UIFormTestWorld::Asset(name)), 0) << name;
  }
}

TEST_F(UIComponentTest, ALoadThatArrivesAfterTheManagerIsGoneGivesItsAssetBack) {
  const std::string asset = UIFormTestWorld::Asset("Login");
  w.ui().OpenUIForm(asset, "UI");
  w.engine().Destroy(w.ui(), true);
  // Settle waits on the resource manager's pending loads, so it works without the UI-form manager.
  w.Settle();
  EXPECT_EQ(w.resources().ReferenceCount(asset), 0);
  EXPECT_TRUE(JournalOf().empty());
}

TEST_F(UIComponentTest, DestroyingTheEngineClosesOpenFormsAsShutdown) {
  ASSERT_NE(w.Open("Login", "UI"), nullptr);
  testing::Journal().clear();
  // Only the journal is read afterwards. It is a static list outside the engine and so outlives
  // it.
  w.world().DestroyEngine();
  EXPECT_THAT(JournalOf(), ElementsAre("Login:Close(shutdown,-)"));
}

TEST_F(UIComponentTest, AFormDestroyedBehindTheManagersBackIsForgotten) {
  UIForm* form = w.Open("Login", "UI");
  ASSERT_NE(form, nullptr);
  w.engine().Destroy(form->Handle(), true);
  // The manager notices the loss during a frame, and then clears the form from its group and
  // returns the asset.
  w.world().RunFrames(1);
  EXPECT_FALSE(w.ui().HasUIForm(1));
  EXPECT_EQ(w.ui().GetUIGroup("UI")->UIFormCount(), 0);
  EXPECT_EQ(w.resources().ReferenceCount(UIFormTestWorld::Asset("Login")), 0);
}

// ThrowingLogic throws at the end of OnOpen. The exception must stop at the manager: the form
// counts as open, and closing it sends the instance to the pool as usual.
TEST_F(UIComponentTest, ALogicThatThrowsIsLoggedAndTheFormStillOpensAndCloses) {
  w.WriteForm("Faulty", "ThrowingLogic");
  UIForm* form = w.Open("Faulty", "UI");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(
      w.world().log().Count(engine::LogType::Exception, {"OnOpen", "the window's open went wrong"}),
      1);
  w.ui().CloseUIForm(*form);
  EXPECT_FALSE(w.ui().HasUIForm(form->SerialId()));
  EXPECT_EQ(w.ui().PooledInstanceCount(), 1);
}

TEST_F(UIComponentTest, GroupsAreUniqueByName) {
  // The fixture has already added "UI", so a second group of that name is refused.
  EXPECT_FALSE(w.ui().AddUIGroup("UI"));
  EXPECT_TRUE(w.ui().AddUIGroup("Tips", 7));
  EXPECT_TRUE(w.ui().HasUIGroup("Tips"));
  EXPECT_EQ(w.ui().GetUIGroup("Tips")->Depth(), 7);
  EXPECT_EQ(w.ui().GetUIGroup("tips"), nullptr);
  EXPECT_EQ(w.ui().UIGroupCount(), 2);
  ASSERT_EQ(w.ui().GetAllUIGroups().size(), 2u);
  // "Tips" would come before "UI" by name, so index 1 shows that the list is not sorted that way.
  EXPECT_EQ(w.ui().GetAllUIGroups()[1]->Name(), "Tips");
}

}  // namespace
}  // namespace hearth::framework
