// Script-bound entities driven by their scripts through the real host: shows through
// ClientApp.Entity:ShowEntity with an EntityLuaData, the callbacks and their order, pooled
// reuse with the same or another script, the spawn position, what a hide releases, events,
// attachments, animation queries and "keypoint" events, and script errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/core/event_component.h"
#include "framework/entity/entity_events.h"
#include "host/entities/animation_key_point.h"
#include "host/entities/entity_test.h"

namespace hearth {
namespace {

// Shows entities bound to small Lua scripts and checks which callbacks ran, in what order, and
// what state they left behind. Scripts report through note, and the tests read the joined text
// with notes() once the show has settled. Show only starts a show, while ShowAndSettle also waits
// for it. Hidden instances are pooled, and several tests need the next show of the same asset to
// pick one up. EvalInEntity reads an entity's own environment and Eval the global one; the token
// table in this script is created whenever the script body runs, so it tells environments apart.
constexpr const char* kRecorder = R"(
  token = {}
  function OnInit(d) note('init:' .. tostring(d)) end
  function OnShow(d) note('show:' .. tostring(d)) end
  function OnHide(d) note('hide:' .. tostring(d)) end
)";

class EntityLogicLuaTest : public testing::EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    AddScript("game.recorder", kRecorder);
  }
  // Throws instead of following a null pointer, so an entity that is not shown fails the one test
  // with its id rather than crashing the whole run.
  engine::SceneObject& Object(int id) {
    framework::Entity* entity = entities().GetEntity(id);
    if (entity == nullptr)
      throw std::runtime_error("entity " + std::to_string(id) + " is not shown");
    return entity->scene_object();
  }
};

TEST_F(EntityLogicLuaTest, AFreshShowInitsOnceThenShowsAndNamesTheObjectAfterItsId) {
  // The last argument is Lua source, not a value: the inner quotes make it a string, while a bare
  // name such as shared would be evaluated as a variable.
  const int first = Show("Plain", "game.recorder", "'a'");
  EXPECT_EQ(first, -10000001);
  EXPECT_EQ(notes(), "");  // the show completes on a later frame
  Settle();
  EXPECT_EQ(notes(), "init:a,show:a");
  EXPECT_EQ(Object(first).name(), "Plain[-10000001]");
  EXPECT_EQ(Eval<int>("return ClientApp.Entity:ShowEntity(42, '" + Asset("Plain") +
                      "', 'Monster', EntityLuaData('game.recorder'))"),
            42);
  EXPECT_EQ(Show("Plain", "game.recorder"), -10000002);  // the explicit id took none
  Settle();
  EXPECT_EQ(Logic(42)->entityLuaData->fn, "game.recorder");
}

TEST_F(EntityLogicLuaTest, APooledInstanceKeepsItsEnvironmentAndInitsOnlyForNewUserData) {
  // A global table, so that two separate records can carry the very same user data object.
  Exec("shared = {}");
  const int first = ShowAndSettle("Plain", "game.recorder", "shared");
  EntityLogic* logic = Logic(first);
  // The text of a table contains its identity, so equal texts later mean the same table and thus
  // that the script body was not run again.
  const std::string token = EvalInEntity<std::string>(first, "return tostring(token)");
  Hide(first);
  // OnHide writes a note as well, so the notes are cleared after the hide and not before it.
  ClearNotes();
  // Another record of the same script with the same user data object: only OnShow.
  const int second = ShowAndSettle("Plain", "game.recorder", "shared");
  EXPECT_EQ(Logic(second), logic);
  EXPECT_EQ(notes(), "show:" + Eval<std::string>("return tostring(shared)"));
  Hide(second);
  ClearNotes();
  // New user data: OnInit again, then OnShow, in the same environment.
  const int third = ShowAndSettle("Plain", "game.recorder", "'fresh'");
  EXPECT_EQ(notes(), "init:fresh,show:fresh");
  EXPECT_EQ(EvalInEntity<std::string>(third, "return tostring(token)"), token);
}

TEST_F(EntityLogicLuaTest, APooledInstanceShownWithAnotherScriptRebindsAndReleasesTheOldRecord) {
  AddScript("game.other", R"(
    function OnInit(d) note('other init:' .. tostring(d) .. ':' .. tostring(token)) end
    function OnShow(d) note('other show') end)");
  // The record is kept in a global so that the test can still look at it after the entity has let
  // go of it.
  Exec("old = EntityLuaData('game.recorder', 'a')");
  const int first =
      Eval<int>("return ClientApp.Entity:ShowEntity('" + Asset("Plain") + "', 'Monster', old)");
  Settle();
  Hide(first);
  ClearNotes();
  const int second = ShowAndSettle("Plain", "game.other", "'b'");
  EXPECT_EQ(notes(), "other init:b:nil,other show");  // a fresh environment: no token
  // Rebinding has to clear the script name and the user data of the old record. The brackets show
  // where the name starts and ends in the compared text.
  EXPECT_EQ(Eval<std::string>("return '[' .. old.fn .. '] ' .. tostring(old.userData)"), "[] nil");
  EXPECT_EQ(Logic(second)->entityLuaData->fn, "game.other");
}

TEST_F(EntityLogicLuaTest, OnlyANonZeroSpawnPositionMovesTheEntity) {
  Hide(ShowAndSettle("Plain", "game.recorder"));  // parks an instance for the next show
  // Requested before the other show, so this one takes the parked instance. Its position then
  // tells whether a zero vector was applied: it would have moved from the parking place to the
  // origin.
  const int still = Eval<int>("return ClientApp.Entity:ShowEntity('" + Asset("Plain") +
                              "', 'Monster', EntityLuaData('game.recorder', nil, Vector3.zero))");
  const int moved =
      Eval<int>("return ClientApp.Entity:ShowEntity('" + Asset("Plain") +
                "', 'Monster', EntityLuaData('game.recorder', nil, Vector3(1, 2, 3)))");
  Settle();
  EXPECT_EQ(Object(moved).transform().position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(Logic(moved)->entityLuaData->pos, engine::Vector3(1, 2, 3));
  // The zero vector leaves the instance where the manager put it (the pooled one is parked).
  EXPECT_EQ(Object(still).transform().position(), engine::Vector3(-99999, -99999, -99999));
}

TEST_F(EntityLogicLuaTest, AHideEmptiesTheStoreStopsTheTimersAndParksTheObjectAsCaptured) {
  // OnHide notes the stored hp, which reveals whether the store was emptied before or after the
  // callback. The timer counts its runs in the entity's own environment, where they can be read
  // even after the hide.
  AddScript("game.busy", R"(
    function OnInit() end
    function OnShow()
      self:SetCustomData('hp', 10)
      self:CreateTimer(20, 20, function() ticks = (ticks or 0) + 1; return true end)
    end
    function OnHide(d) note('hide:' .. tostring(d) .. ':' .. tostring(self:GetCustomData('hp'))) end)");
  const int id = ShowAndSettle("Plain", "game.busy");
  engine::SceneObject& object = Object(id);
  // Scale and rotation are recorded before the test disturbs the transform, since the hide must
  // bring back the values from the show.
  const engine::Vector3 scale = object.transform().localScale();
  const engine::Quaternion rotation = object.transform().rotation();
  EXPECT_EQ(EvalInEntity<int>(id, "return self:GetCustomData('hp')"), 10);
  EXPECT_EQ(EvalInEntity<std::string>(id, "return tostring(self:GetCustomData('none'))"), "nil");
  Frames(5);
  EXPECT_GT(EvalInEntity<int>(id, "return ticks"), 0);
  EntityLogic* logic = Logic(id);
  object.transform().set_localScale({5, 5, 5});
  object.transform().set_position({3, 3, 3});
  // Called on the manager directly to pass user data along; OnHide must receive it as a Lua string
  // before the call returns, as no frame runs before the check.
  entities().HideEntity(id, std::any(std::string("bye")));
  // The store is already empty when OnHide runs.
  EXPECT_EQ(notes(), "hide:bye:nil");
  EXPECT_TRUE(logic->customData.empty());
  EXPECT_TRUE(logic->timerList.empty());
  EXPECT_EQ(object.name(), "Plain[" + std::to_string(id) + "](hide)");
  EXPECT_EQ(object.transform().position(), engine::Vector3(-99999, -99999, -99999));
  EXPECT_EQ(object.transform().localScale(), scale);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1 instead of the components.
  EXPECT_GT(std::abs(glm::dot(object.transform().rotation(), rotation)), 1 - 1e-5f);
  // EvalInEntity goes by the id of a shown entity, which is gone now. The pooled logic still owns
  // its environment, so the code is run against that table directly.
  const int ticks = L().Run<int>("return ticks", "=check", &logic->environment().table());
  Frames(10);
  // Ten more frames would have raised the count, as the first five did, if the timer had survived
  // the hide.
  EXPECT_EQ(L().Run<int>("return ticks", "=check", &logic->environment().table()), ticks);
}

TEST_F(EntityLogicLuaTest, FireEventReturnsTheFirstResultOfOnEventOrNil) {
  AddScript("game.events", R"(
    function OnInit() end
    function OnEvent(name, arg) return name .. ':' .. tostring(arg), 'second' end)");
  const int with = ShowAndSettle("Plain", "game.events");
  const int without = ShowAndSettle("Plain", "game.recorder");
  EXPECT_EQ(EvalInEntity<std::string>(with, "return self:FireEvent('hit', 5)"), "hit:5");
  // Counts the returned values rather than reading one: the handler returns two, and the second
  // must be dropped.
  EXPECT_EQ(EvalInEntity<int>(with, "return select('#', self:FireEvent('hit', 5))"), 1);
  // The recorder script defines no OnEvent, and firing at it has to give nil instead of raising an
  // error.
  EXPECT_EQ(EvalInEntity<std::string>(without, "return tostring(self:FireEvent('hit', 5))"), "nil");
}

TEST_F(EntityLogicLuaTest, TwoAttachRequestsAttachBothChildrenAndTheSubscriptionEnds) {
  const int parent = ShowAndSettle("Plain", "game.recorder");
  auto* bus = ClientApp::Get<framework::EventComponent>();
  const auto shown = framework::ShowEntitySuccessEventArgs::EventId();
  // Others may listen to the same event, so the test compares with this starting count and not
  // with zero.
  const std::size_t before = bus->Count(shown);
  const int a = EvalInEntity<int>(
      parent, "return self:AttachEntity('" + Asset("Plain") + "', 'Effect', 'Slot/Hand')");
  const int b =
      EvalInEntity<int>(parent, "return self:AttachEntity('" + Asset("Plain") + "', 'Effect', '')");
  EXPECT_EQ(bus->Count(shown), before + 1);  // one handler for both requests
  // The ids wait in the order of the requests until their shows succeed.
  EXPECT_EQ(Logic(parent)->WaitEntitysID, (std::vector<int>{a, b}));
  Settle();
  EXPECT_TRUE(Logic(parent)->WaitEntitysID.empty());
  // The handler must go once the last waiting child is attached; otherwise each round of
  // attachments would leave another one on the bus.
  EXPECT_EQ(bus->Count(shown), before);
  ASSERT_EQ(entities().GetParentEntity(a), entities().GetEntity(parent));
  ASSERT_EQ(entities().GetParentEntity(b), entities().GetEntity(parent));
  engine::Transform& child = Object(a).transform();
  // The path Slot/Hand is followed to its last object, and the child sits there with no offset or
  // rotation of its own.
  EXPECT_EQ(child.parent()->scene_object().name(), "Hand");
  EXPECT_EQ(child.localPosition(), engine::Vector3(0));
  EXPECT_EQ(child.localEulerAngles(), engine::Vector3(0));
  // The second child hangs directly under the parent's root, so the two requests kept their own
  // targets.
  EXPECT_EQ(Object(b).transform().parent(), &Object(parent).transform());
}

TEST_F(EntityLogicLuaTest, AnimationQueriesReadTheEntitysOwnAnimator) {
  const int monster = ShowAndSettle("Monster", "game.recorder");
  const int plain = ShowAndSettle("Plain", "game.recorder");
  Frames(2);
  // Durations are in milliseconds and arrive as floats, so a clip of 0.8 s reads as 800.0. A clip
  // the entity's own animator lacks gives 0.0, whether a child has it or nobody does.
  const testing::Snippet cases[] = {
      {"return self:GetCurrentAnimState()", "idle"},
      {"return tostring(self:GetAnimationDuraiton('attack'))", "800.0"},
      {"return tostring(self:GetAnimationDuraiton('idle'))", "1500.0"},
      {"return tostring(self:GetAnimationDuraiton('flap'))", "0.0"},  // a child's clip
      {"return tostring(self:GetAnimationDuraiton('missing'))", "0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(EvalInEntity<std::string>(monster, c.code), c.expected);
  // With nothing to query, the methods answer with neutral values, so scripts can call them on
  // models without animation.
  EXPECT_EQ(EvalInEntity<std::string>(plain, "return self:GetCurrentAnimState()"), "");
  EXPECT_EQ(EvalInEntity<std::string>(plain, "return tostring(self:GetAnimationDuraiton('idle'))"),
            "0.0");
  // A disabled animator reports nothing playing.
  ASSERT_NE(Logic(monster)->_animator.Get(), nullptr);
  // Switches off the animator that reported idle above, so the changed answer can only come from
  // its enabled state.
  Logic(monster)->_animator.Get()->set_enabled(false);
  EXPECT_EQ(EvalInEntity<std::string>(monster, "return self:GetCurrentAnimState()"), "");
}

TEST_F(EntityLogicLuaTest,
       KeypointEventsReachOnKeyPointAndBindKeyPointGivesAnimatedChildrenAReceiver) {
  AddScript("game.steps", R"(
    function OnInit() end
    function OnKeyPoint(p) note('key:' .. p) end)");
  const int id = ShowAndSettle("Monster", "game.steps");
  // Ten frames of 0.02 s make 0.2 s, which is enough to cross the event.
  Frames(10);  // past the event at 0.1 s
  EXPECT_NE(notes().find("key:step"), std::string::npos) << notes();
  EXPECT_EQ(notes().find("key:wing"), std::string::npos);  // the wing's events are its own
  engine::Transform& root = Object(id).transform();
  engine::SceneObject& wing = root.Find("Wing")->scene_object();
  engine::SceneObject& tail = root.Find("Tail")->scene_object();
  // Binding twice must not add a second receiver, because each keypoint would then be delivered
  // twice.
  EvalInEntity<void>(id, "self:BindKeyPoint(); self:BindKeyPoint()");
  EXPECT_EQ(wing.GetComponents<AnimationKeyPoint>().size(), 1u);  // once, however often
  EXPECT_EQ(tail.GetComponent<AnimationKeyPoint>(), nullptr);     // inactive: not visited
}

TEST_F(EntityLogicLuaTest, OneFailingOnUpdateIsLoggedWithItsTracebackAndTheOthersStillRun) {
  // This script raises an error in each update, next to a healthy one that counts its own updates.
  AddScript("game.bad", R"(
    function OnInit() end
    function OnUpdate(dt) error('broken update') end)");
  AddScript("game.good", R"(
    function OnInit() end
    function OnUpdate(dt, real) updates = (updates or 0) + 1; last = dt end)");
  ShowAndSettle("Plain", "game.bad");
  const int good = ShowAndSettle("Plain", "game.good");
  const int before = EvalInEntity<int>(good, "return updates");
  Frames(3);
  // The count must grow by exactly one per frame, 3 for 3 frames, although the other entity fails
  // in each of them.
  EXPECT_EQ(EvalInEntity<int>(good, "return updates"), before + 3);
  // The message and the traceback have to be found in the same log entry; two separate entries
  // would not satisfy the loop.
  bool traced = false;
  for (const auto& line : log_) {
    if (line.message.find("broken update") != std::string::npos &&
        line.stack_trace.find("stack traceback") != std::string::npos) {
      traced = true;
    }
  }
  EXPECT_TRUE(traced) << LogText();
}

TEST_F(EntityLogicLuaTest, AScriptWithoutOnInitOrMissingFromTheStoreFailsTheShow) {
  // OnShow is defined only to prove that it does not run when the show is refused for want of
  // OnInit.
  AddScript("game.noinit", "function OnShow() note('never') end");
  // Collects the id and the message of each failed show through the script side of the event
  // system, which is how game scripts would learn of it.
  Exec(R"(
    failures = {}
    ClientApp.Event:Subscribe(ShowEntityFailureEventArgs.EventId, function(sender, args)
      failures[#failures + 1] = args.EntityId .. ' ' .. args.ErrorMessage
    end))");
  // Both calls still return an id, because the failure only comes out later, while the show is
  // being completed.
  const int noinit = Show("Plain", "game.noinit");
  const int missing = Show("Plain", "game.nowhere");
  Settle();
  Frames();
  EXPECT_FALSE(entities().HasEntity(noinit));
  EXPECT_FALSE(entities().HasEntity(missing));
  EXPECT_EQ(notes(), "");
  const std::string failures = Eval<std::string>("return table.concat(failures, '|')");
  // The space after the id is part of the search, so the id has to match to its last digit and not
  // just as the start of a longer one.
  EXPECT_NE(failures.find(std::to_string(noinit) + " "), std::string::npos) << failures;
  EXPECT_NE(failures.find("defines no OnInit: game.noinit"), std::string::npos) << failures;
  EXPECT_NE(failures.find("game.nowhere"), std::string::npos) << failures;
}

TEST_F(EntityLogicLuaTest, EntitiesOfOneScriptKeepTheirOwnVariablesAndSelf) {
  // The function assigns mine without local, so the value lands in whatever environment the script
  // runs in; two entities sharing one would overwrite each other.
  AddScript("game.own", R"(
    function OnInit(d) mine = d end
    function OnShow() note(tostring(mine) .. ':' .. tostring(self == me)) end
    function LateUpdate() lates = (lates or 0) + 1 end)");
  const int a = ShowAndSettle("Plain", "game.own", "'a'");
  const int b = ShowAndSettle("Plain", "game.own", "'b'");
  EXPECT_EQ(EvalInEntity<std::string>(a, "return mine"), "a");
  EXPECT_EQ(EvalInEntity<std::string>(b, "return mine"), "b");
  // The assignment must not leak out either: the global table knows nothing of mine.
  EXPECT_EQ(Eval<std::string>("return tostring(mine)"), "nil");
  EXPECT_TRUE(
      EvalInEntity<bool>(a, "return self ~= nil and self.Entity.Id == " + std::to_string(a)));
  // Read first, because the frames spent on showing the second entity have already raised the
  // count; only the two frames below are measured.
  const int lates = EvalInEntity<int>(a, "return lates");
  Frames(2);
  EXPECT_EQ(EvalInEntity<int>(a, "return lates"), lates + 2);
}

}  // namespace
}  // namespace hearth
