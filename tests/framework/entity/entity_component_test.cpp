// The entity manager: shows from real templates through the resource manager, the pool of
// hidden instances, hides (also while loading), failures that leave nothing behind, attachment
// with its hooks, the release of pooled instances and the shutdown order.
#include "framework/entity/entity_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/entity/entity_test_world.h"

namespace hearth::framework {
namespace {

using ::testing::ElementsAre;
using testing::EntityJournal;
using testing::EntityTestWorld;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::JournalLogic;
using ::testing::UnorderedElementsAre;

// Each test gets a fresh fixture with the group "Actors" and two template files on disk, and with
// nothing loaded or shown. Ids, pool counts and template reference counts therefore start at zero,
// and the tests can compare them with exact numbers.
class EntityComponentTest : public ::testing::Test {
 protected:
  EntityComponentTest() {
    // With a 60 s check interval, a capacity of 8 and a 60 s expire time, the pool releases
    // nothing by itself before 600 frames of 0.1 s have run. Pooled counts in tests that run a few
    // frames thus change only through shows, hides and failures.
    w.entities().AddEntityGroup("Actors", 60, 8, 60, 0);
    w.WriteEntity("Knight");
    w.WriteEntity("Sword");
  }
  EntityGroup& actors() { return *w.entities().GetEntityGroup("Actors"); }
  EntityTestWorld w;
};

// Follows one show through its two phases. Right after the call only the id is registered as
// loading, with no entity and no logic callback. After Settle the instance, the logic, the event
// and the template reference are all checked together.
TEST_F(EntityComponentTest, AShowLoadsTheTemplateAndCompletesOnALaterFrame) {
  EXPECT_FALSE(w.entities().AddEntityGroup("Actors", 1, 1, 1, 1));  // the name is taken
  EXPECT_EQ(actors().Helper().name(), "Entity Group - Actors");
  EXPECT_EQ(actors().Helper().transform().parent(), &w.entities().transform());

  w.Show(7, "Knight", "Actors", "hello");
  EXPECT_TRUE(w.entities().IsLoadingEntity(7));
  EXPECT_THAT(w.entities().GetAllLoadingEntityIds(), ElementsAre(7));
  EXPECT_FALSE(w.entities().HasEntity(7));
  EXPECT_THAT(EntityJournal(), IsEmpty());

  w.Settle();
  Entity* entity = w.entities().GetEntity(7);
  // The checks that follow go through this pointer, so a failed load has to end the test here
  // instead of crashing it.
  ASSERT_NE(entity, nullptr);
  EXPECT_FALSE(w.entities().IsLoadingEntity(7));
  EXPECT_EQ(entity->Id(), 7);
  EXPECT_EQ(entity->EntityAssetName(), EntityTestWorld::Asset("Knight"));
  EXPECT_EQ(entity->EntityGroup(), &actors());
  EXPECT_EQ(&entity->Logic()->entity(), entity);
  EXPECT_EQ(entity->scene_object().name(), "Knight");
  EXPECT_EQ(entity->transform().parent(), &actors().Helper().transform());
  EXPECT_TRUE(entity->scene_object().activeInHierarchy());
  EXPECT_TRUE(entity->Logic()->Available());
  EXPECT_TRUE(entity->Logic()->Visible());
  EXPECT_THAT(EntityJournal(), ElementsAre("7:Init(hello)", "7:Show(hello)"));
  EXPECT_THAT(w.events(), ElementsAre("shown:7:hello"));
  EXPECT_THAT(w.logic_types, ElementsAre(typeid(JournalLogic).name()));
  EXPECT_THAT(w.entities().GetAllLoadedEntities(), ElementsAre(entity));
  EXPECT_THAT(actors().GetAllEntities(), ElementsAre(entity));
  EXPECT_TRUE(actors().HasEntity(7));
  EXPECT_EQ(w.entities().EntityCount(), 1);
  EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Knight")), 1);

  // Every frame updates the shown logic with the scaled and unscaled step.
  JournalLogic& logic = w.LogicOf(7);
  // Settle runs as many frames as the load takes, so the number of updates so far is not fixed.
  // Only the difference over the next three frames can be compared exactly.
  const int before = logic.updates;
  w.world().RunFrames(3);
  EXPECT_EQ(logic.updates, before + 3);
  EXPECT_GT(logic.last_elapse, 0);
  EXPECT_GT(logic.last_real_elapse, 0);
}

// Hiding deactivates the instance and keeps it under the group's root, where the next show of the
// same asset finds it. The test proves the reuse by the object's address, and by the missing
// second Init.
TEST_F(EntityComponentTest, AHiddenInstanceIsParkedAndReusedByTheNextShowOfItsAsset) {
  w.Show(1, "Knight", "Actors", "first");
  w.Settle();
  // The pointer stays usable after the hide because the object is parked, not destroyed.
  engine::SceneObject* object = &w.entities().GetEntity(1)->scene_object();
  w.entities().HideEntity(1, std::string("bye"));
  // No frame runs between the hide and these checks, so the id, the active flag and the pool count
  // must change inside HideEntity itself. Only the event waits for the bus.
  EXPECT_FALSE(w.entities().HasEntity(1));
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(object->transform().parent(), &actors().Helper().transform());
  EXPECT_EQ(actors().PooledInstanceCount(EntityTestWorld::Asset("Knight")), 1);
  EXPECT_EQ(actors().EntityCount(), 0);

  w.Show(2, "Knight", "Actors", "second");
  EXPECT_TRUE(w.entities().IsLoadingEntity(2));  // even from the pool, a later frame
  EXPECT_FALSE(w.entities().HasEntity(2));
  w.Settle();
  Entity* entity = w.entities().GetEntity(2);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(&entity->scene_object(), object);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(actors().PooledInstanceCount(), 0);
  // The pooled logic keeps its initialisation: "second" reaches OnShow alone, and the one Init
  // line still carries "first".
  EXPECT_THAT(EntityJournal(), ElementsAre("1:Init(first)", "1:Show(first)", "1:Hide(normal,bye)",
                                           "2:Show(second)"));
  EXPECT_THAT(w.events(), ElementsAre("shown:1:first", "hidden:1:Actors:bye", "shown:2:second"));
  EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Knight")), 1);

  // A show of another logic type on the pooled instance swaps the logic (a new OnInit).
  w.entities().HideEntity(*entity);
  EntityJournal().clear();
  // A type of its own is enough to make the pooled logic unsuitable. The journal still works,
  // because the slots are inherited from JournalLogic.
  struct OtherLogic : JournalLogic {
    using JournalLogic::JournalLogic;
  };
  w.Show<OtherLogic>(3, "Knight", "Actors", "third");
  w.Settle();
  ASSERT_TRUE(w.entities().HasEntity(3));
  EXPECT_EQ(&w.entities().GetEntity(3)->scene_object(), object);
  EXPECT_NE(dynamic_cast<OtherLogic*>(w.entities().GetEntity(3)->Logic()), nullptr);
  // The old logic is recycled before the new one is initialised, and its line still has id 2, the
  // last entity it served. The hide of 2 is absent because the journal was cleared after it.
  EXPECT_THAT(EntityJournal(), ElementsAre("2:Recycle", "3:Init(third)", "3:Show(third)"));
  // Swapping must remove the old component from the object. Otherwise each change of logic type
  // would leave one more EntityLogic behind on the same instance.
  EXPECT_EQ(object->GetComponents<EntityLogic>().size(), 1u);
}

// No frame runs before Settle, so the first four shows are all requested before an outcome is
// dispatched. Ids 1 (twice) and 2 are cancelled and only 3, requested after the last cancel, may
// appear in the events.
TEST_F(EntityComponentTest, HidingALoadingEntityCancelsItAndReleasesItsTemplate) {
  w.Show(1, "Knight", "Actors");
  w.entities().HideEntity(1);
  EXPECT_FALSE(w.entities().IsLoadingEntity(1));
  // The same id again before the first load arrives: only the second show completes.
  w.Show(1, "Sword", "Actors", "again");
  w.Show(2, "Knight", "Actors");
  // This also cancels the second show of id 1, which is why neither 1 nor 2 exists after Settle
  // and why the Sword template ends with no references.
  w.entities().HideAllLoadingEntities();
  w.Show(3, "Knight", "Actors");
  w.Settle();
  EXPECT_FALSE(w.entities().HasEntity(1));
  EXPECT_FALSE(w.entities().HasEntity(2));
  ASSERT_TRUE(w.entities().HasEntity(3));
  EXPECT_THAT(w.events(), ElementsAre("shown:3:ud"));
  // A load that arrives for a cancelled show has to give its template back. Sword had only a
  // cancelled show and falls to 0, while Knight stays at 1 for entity 3.
  EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Sword")), 0);
  EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Knight")), 1);
  EXPECT_EQ(EntityTestWorld::InstancesUnder(actors()), 1);

  // A pooled instance taken by a cancelled show goes back to the pool.
  w.entities().HideEntity(3);
  // A show served from the pool also completes on a later frame, which leaves a gap in which it
  // can be hidden. The instance must then return to the pool, so the count is 1 again and not 0.
  w.Show(4, "Knight", "Actors");
  w.entities().HideEntity(4);
  w.world().RunFrames(2);
  EXPECT_FALSE(w.entities().HasEntity(4));
  EXPECT_EQ(actors().PooledInstanceCount(), 1);
}

// One way for a show to fail. The id, entity and group are passed to ShowEntity, and the message
// is a part of the expected error text. An empty entity means an empty asset name, not a template
// without a name.
struct ShowFailureCase {
  const char* name;
  int id;
  std::string entity;  // written when not "Missing"
  std::string group;
  std::string message;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ShowFailureCase& c, std::ostream* out) {
  *out << c.name;
}

class EntityShowFailureTest : public EntityComponentTest,
                              public ::testing::WithParamInterface<ShowFailureCase> {};

// Sets up entity 1 as shown and entity 2 as still loading, so the id clashes with both states can
// be provoked. Each case must give exactly one failure message, one error line and one event, and
// both entities must survive it.
TEST_P(EntityShowFailureTest, IsLoggedAndAnnouncedAndLeavesTheShownEntityAlone) {
  const ShowFailureCase& c = GetParam();
  w.Show(1, "Knight", "Actors", "kept");
  w.Settle();
  w.Show(2, "Sword", "Actors", "loading");  // still loading when the failing show comes
  // Drops the "shown" event of entity 1. The failure messages need no clearing, since nothing has
  // failed so far.
  w.events().clear();
  // Calls the manager directly because the world's Show wraps every name in Asset(), which would
  // turn the empty name into "Assets/Entities/.template".
  w.entities().ShowEntity<JournalLogic>(
      c.id, c.entity.empty() ? "" : EntityTestWorld::Asset(c.entity), c.group, std::string("mine"));
  w.Settle();
  ASSERT_EQ(w.failure_messages.size(), 1u) << w.world().log().Dump();
  EXPECT_THAT(w.failure_messages[0], HasSubstr(c.message));
  EXPECT_EQ(w.world().log().Count(engine::LogType::Error, {c.message}), 1);
  std::vector<std::string> failures;
  for (const std::string& event : w.events()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It filters out the "shown" event of entity 2, which lands in the same list.
    if (event.rfind("failure:", 0) == 0) failures.push_back(event);
  }
  const std::string asset = c.entity.empty() ? "" : EntityTestWorld::Asset(c.entity);
  EXPECT_THAT(failures, ElementsAre("failure:" + std::to_string(c.id) + ":" + asset + ":" +
                                    c.group + ":mine"));
  // The entities that were there are untouched.
  ASSERT_TRUE(w.entities().HasEntity(1));
  EXPECT_TRUE(w.entities().HasEntity(2));
  EXPECT_EQ(w.entities().EntityCount(), 2);
  // Entities 1 and 2 account for both objects under the root. A third would mean that the refused
  // show had left an instance behind.
  EXPECT_EQ(EntityTestWorld::InstancesUnder(actors()), 2);
}

// The last argument supplies the test name suffix. GoogleTest accepts only letters, digits and
// underscores there, so the case names are written without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityShowFailureTest,
    ::testing::Values(
        ShowFailureCase{"MissingAsset", 5, "Missing", "Actors",
                        "cannot load the entity asset 'Assets/Entities/Missing.template' (entity "
                        "id 5): no asset of this name"},
        ShowFailureCase{"UnknownGroup", 5, "Knight", "Nobody", "no entity group named 'Nobody'"},
        ShowFailureCase{"IdShown", 1, "Sword", "Actors", "entity id 1 is already shown"},
        ShowFailureCase{"IdLoading", 2, "Knight", "Actors", "entity id 2 is already loading"},
        ShowFailureCase{"EmptyAssetName", 5, "", "Actors", "the entity asset name is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three places can throw: OnInit, OnShow and the logic factory. Each is tried with a freshly
// loaded template and with a pooled instance, because the two paths hold different things that
// must be given back.
TEST_F(EntityComponentTest, ALogicThatRaisesInInitOrShowLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(int)> show;
    const char* slot;
  };
  const std::vector<Case> cases = {
      {"init", [&](int id) { w.Show<testing::InitThrowingLogic>(id, "Knight", "Actors"); },
       "OnInit"},
      {"show", [&](int id) { w.Show<testing::ShowThrowingLogic>(id, "Knight", "Actors"); },
       "OnShow"},
      {"factory",
       [&](int id) {
         // This overload takes a type name and a factory. The explicit return type is needed: a
         // lambda body that only throws would otherwise be deduced to return void and would not
         // match.
         w.entities().ShowEntity(
             id, "Broken",
             [](engine::SceneObject&) -> EntityLogic& {
               throw std::runtime_error("the factory went wrong");
             },
             EntityTestWorld::Asset("Knight"), "Actors", 0, std::string("ud"));
       },
       "its logic factory"},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The runs use the ids 1 to 6. In the pooled runs 2, 4 and 6, the instances 102, 104 and 106
    // are shown and hidden first, so that the failing show takes them from the pool.
    for (const bool pooled : {false, true}) {
      ++id;
      if (pooled) {  // a pooled instance of the asset first
        w.Show(100 + id, "Knight", "Actors");
        w.Settle();
        w.entities().HideEntity(100 + id);
      }
      w.failure_messages.clear();
      c.show(id);
      w.Settle();
      EXPECT_FALSE(w.entities().HasEntity(id));
      EXPECT_FALSE(w.entities().IsLoadingEntity(id));
      EXPECT_EQ(actors().EntityCount(), 0);
      // The failed instance is not parked again, not even when it came from the pool. With no
      // instance left, the template reference count also has to fall to 0.
      EXPECT_EQ(actors().PooledInstanceCount(), 0);
      EXPECT_EQ(EntityTestWorld::InstancesUnder(actors()), 0);
      EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Knight")), 0);
      ASSERT_EQ(w.failure_messages.size(), 1u);
      EXPECT_THAT(w.failure_messages[0], HasSubstr(c.slot));
      EXPECT_THAT(w.failure_messages[0], HasSubstr("went wrong"));
    }
  }
  // Looks through the engine as well, since an instance moved out from under the group's root
  // would escape the count of the root's children.
  EXPECT_EQ(w.engine().Find("Knight"), nullptr);
}

// Starts with three shown siblings under the group's root: 1 is a Knight, 2 and 3 are Swords. The
// journal is cleared so that the tests see attachment lines only, but the events of the three
// shows remain.
class EntityAttachTest : public EntityComponentTest {
 protected:
  EntityAttachTest() {
    w.Show(1, "Knight", "Actors");
    w.Show(2, "Sword", "Actors");
    w.Show(3, "Sword", "Actors");
    w.Settle();
    EntityJournal().clear();
  }
  // The id must belong to a shown entity, as the result of GetEntity is used without a check.
  engine::Transform& TransformOf(int id) { return w.entities().GetEntity(id)->transform(); }
};

TEST_F(EntityAttachTest, AttachAndDetachMoveTheChildAndCallTheHooksOnBothSides) {
  // A position other than the origin shows that attaching changes the parent and leaves the local
  // values alone, so the child moves with its new parent.
  TransformOf(2).set_localPosition({1, 2, 3});
  w.entities().AttachEntity(2, 1, "Hand/Grip", std::string("grip"));
  engine::Transform* grip = TransformOf(1).Find("Hand/Grip");
  EXPECT_EQ(TransformOf(2).parent(), grip);
  EXPECT_EQ(TransformOf(2).localPosition(), engine::Vector3(1, 2, 3));  // local placement kept
  EXPECT_EQ(w.entities().GetParentEntity(2), w.entities().GetEntity(1));
  EXPECT_THAT(w.entities().GetChildEntities(1), ElementsAre(w.entities().GetEntity(2)));

  // A path that finds nothing, and no path, attach to the parent's root.
  w.entities().AttachEntity(3, 1, "No/Such");
  EXPECT_EQ(TransformOf(3).parent(), &TransformOf(1));
  EXPECT_EQ(w.world().log().Count(engine::LogType::Warning, {"no transform 'No/Such'"}), 1);
  // When attaching, the child's hook runs before the parent's. The node is reported by its own
  // name: "Grip" for the path "Hand/Grip", and "Knight" where the path falls back to the root.
  EXPECT_THAT(EntityJournal(), ElementsAre("2:AttachTo(1,Grip,grip)", "1:Attached(2,Grip,grip)",
                                           "3:AttachTo(1,Knight,-)", "1:Attached(3,Knight,-)"));

  EntityJournal().clear();
  w.entities().DetachEntity(2, std::string("off"));
  EXPECT_EQ(TransformOf(2).parent(), &actors().Helper().transform());
  EXPECT_EQ(w.entities().GetParentEntity(2), nullptr);
  // Re-attaching an attached child detaches it from its old parent first.
  w.entities().AttachEntity(3, 2);
  // When detaching, the order is reversed and the parent hears first. The attach of 3 to 2 carried
  // no user data, so the implied detach from 1 shows "-" as well.
  EXPECT_THAT(EntityJournal(),
              ElementsAre("1:Detached(2,off)", "2:DetachFrom(1,off)", "1:Detached(3,-)",
                          "3:DetachFrom(1,-)", "3:AttachTo(2,Sword,-)", "2:Attached(3,Sword,-)"));
}

// With 2 below 1 and 3 below 2, hanging 1 below 3 would close the ring 1, 3, 2, 1. Comparing the
// two ids is not enough to notice this; the parents of the new parent matter too.
TEST_F(EntityAttachTest, ARingOrASelfAttachmentIsRefused) {
  w.entities().AttachEntity(2, 1);
  w.entities().AttachEntity(3, 2);
  EntityJournal().clear();
  w.entities().AttachEntity(1, 3);
  w.entities().AttachEntity(1, 1);
  w.entities().AttachEntity(9, 1);
  EXPECT_EQ(w.world().log().Count(engine::LogType::Error, {"cannot hang below itself"}), 2);
  EXPECT_EQ(w.world().log().Count(engine::LogType::Error, {"entity 9 is not shown"}), 1);
  EXPECT_EQ(w.entities().GetParentEntity(1), nullptr);
  // A refusal comes before the first hook, so no logic is told of an attachment that does not
  // happen.
  EXPECT_THAT(EntityJournal(), IsEmpty());
}

TEST_F(EntityAttachTest, HidingAParentDetachesAndHidesItsChildrenFirst) {
  w.entities().AttachEntity(2, 1, "Hand");
  w.entities().AttachEntity(3, 2);
  EntityJournal().clear();
  w.events().clear();
  w.entities().HideEntity(1, std::string("gone"));
  // The chain 1, 2, 3 is taken apart from its far end: 3 is detached from 2 and hidden, then 2
  // from 1, then 1 itself. The user data of the one hide call reaches each hook on the way.
  EXPECT_THAT(EntityJournal(),
              ElementsAre("2:Detached(3,gone)", "3:DetachFrom(2,gone)", "3:Hide(normal,gone)",
                          "1:Detached(2,gone)", "2:DetachFrom(1,gone)", "2:Hide(normal,gone)",
                          "1:Hide(normal,gone)"));
  EXPECT_EQ(w.entities().EntityCount(), 0);
  EXPECT_EQ(actors().PooledInstanceCount(), 3);
  EXPECT_EQ(EntityTestWorld::InstancesUnder(actors()), 3);  // all back under the group's root
  w.world().RunFrames(1);
  EXPECT_THAT(w.events(),
              ElementsAre("hidden:3:Actors:gone", "hidden:2:Actors:gone", "hidden:1:Actors:gone"));
}

TEST_F(EntityComponentTest, PooledInstancesOverCapacityAreRecycledAfterTheExpireTime) {
  // Step 0.1 s: checks every 0.5 s, keeps 1, releases after 1 s unused.
  w.entities().AddEntityGroup("Props", 0.5f, 1, 1, 0);
  for (int id = 1; id <= 3; ++id) w.Show(id, "Sword", "Props");
  w.Settle();
  EntityGroup& props = *w.entities().GetEntityGroup("Props");
  // No frame passes between these hides, so the three instances have waited equally long and the
  // hide order 1, 2, 3 decides which one stays.
  for (int id = 1; id <= 3; ++id) w.entities().HideEntity(id);
  EntityJournal().clear();
  EXPECT_EQ(props.PooledInstanceCount(), 3);
  w.world().RunFrames(5);  // 0.5 s: not yet expired
  EXPECT_EQ(props.PooledInstanceCount(), 3);
  // Three instances against a capacity of 1 leave two to release once they have been unused for 1
  // s.
  w.RunUntil([&] { return props.PooledInstanceCount() == 1; });
  EXPECT_THAT(EntityJournal(), ElementsAre("1:Recycle", "2:Recycle"));  // the oldest leave
  EXPECT_EQ(EntityTestWorld::InstancesUnder(props), 1);
  EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Sword")), 1);
  // Thirty frames are 3 s, which covers several checks and goes well past the expire time. Expiry
  // alone must not release an instance while the pool is within its capacity.
  w.world().RunFrames(30);  // at capacity: the last one stays however long it waits
  EXPECT_EQ(props.PooledInstanceCount(), 1);
}

TEST_F(EntityComponentTest, AnUpdateThatHidesAnotherEntityKeepsTheWalkSafe) {
  for (int id = 1; id <= 3; ++id) w.Show(id, "Knight", "Actors");
  w.Settle();
  JournalLogic& first = w.LogicOf(1);
  JournalLogic& third = w.LogicOf(3);
  // The hook runs inside the manager's own walk over its entities and removes 2, the neighbour
  // between 1 and 3. The guard limits the hide to the first frame, since 2 is gone afterwards.
  first.on_update = [&] {
    if (w.entities().HasEntity(2)) w.entities().HideEntity(2);
  };
  const int firstBefore = first.updates;
  const int thirdBefore = third.updates;
  w.world().RunFrames(3);
  EXPECT_FALSE(w.entities().HasEntity(2));
  // Exactly three updates each: the removal may neither skip 3 nor update an entity twice in one
  // frame.
  EXPECT_EQ(first.updates, firstBefore + 3);
  EXPECT_EQ(third.updates, thirdBefore + 3);
  // A later show (the hidden instance again) joins the walk.
  w.Show(4, "Knight", "Actors");
  w.Settle();
  JournalLogic& fourth = w.LogicOf(4);
  // The logic of 4 came back from the pool with the count it had as entity 2, so a baseline is
  // needed here too.
  const int fourthBefore = fourth.updates;
  const int thirdLater = third.updates;
  w.world().RunFrames(2);
  EXPECT_EQ(fourth.updates, fourthBefore + 2);
  EXPECT_EQ(third.updates, thirdLater + 2);
}

TEST_F(EntityComponentTest, AnInstanceDestroyedByOthersLeavesTheBooksAndGivesBackItsAsset) {
  w.Show(1, "Knight", "Actors");
  w.Settle();
  // Destroys the object behind the manager's back. No frame runs before the checks, so the manager
  // must drop the entity and its template reference during the destruction itself.
  w.engine().Destroy(w.entities().GetEntity(1)->scene_object(), true);
  EXPECT_FALSE(w.entities().HasEntity(1));
  EXPECT_EQ(w.entities().EntityCount(), 0);
  EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Knight")), 0);
  w.world().RunFrames(2);
  w.Show(1, "Knight", "Actors");  // the id is free again
  w.Settle();
  EXPECT_TRUE(w.entities().HasEntity(1));
}

// Covers four states at once: 1 shown with a child, 2 attached to it, 3 pooled and 4 still
// loading.
TEST_F(EntityComponentTest, DestroyingTheManagerHidesThenReleasesThenRecycles) {
  w.Show(1, "Knight", "Actors");
  w.Show(2, "Sword", "Actors");
  w.Show(3, "Sword", "Actors");
  w.Settle();
  w.entities().AttachEntity(2, 1);
  w.entities().HideEntity(3);
  w.world().RunFrames(1);         // the bus dispatches the hide of 3
  w.Show(4, "Knight", "Actors");  // still loading at the end
  EntityJournal().clear();
  w.events().clear();
  engine::SceneObject& group = actors().Helper();
  // The handle is taken before the destruction because the plain reference dangles afterwards,
  // while the handle can still be asked whether its object is gone.
  const engine::Handle<engine::SceneObject> groupRoot(&group);
  w.engine().Destroy(w.entities(), true);
  // Shown entities hide (children first) before anything is recycled; then they and the pool.
  const std::vector<std::string>& journal = EntityJournal();
  // Two detach lines, two hides and three recycles make seven. Entity 4 adds none, as its logic
  // was never created.
  ASSERT_EQ(journal.size(), 7u);
  EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 4),
              ElementsAre("1:Detached(2,-)", "2:DetachFrom(1,-)", "2:Hide(shutdown,-)",
                          "1:Hide(shutdown,-)"));
  EXPECT_THAT(std::vector<std::string>(journal.begin() + 4, journal.end()),
              UnorderedElementsAre("1:Recycle", "2:Recycle", "3:Recycle"));
  // The order between 1 and 2 is left open, but the pooled instance must be recycled after both of
  // the entities that were shown.
  EXPECT_EQ(journal.back(), "3:Recycle");
  EXPECT_TRUE(groupRoot.IsNull());
  // The manager no longer exists, so Settle, which asks it for loading ids, cannot be used.
  // Waiting on the resource manager lets the load of 4 arrive and be given back.
  w.RunUntil([&] { return w.resources().pending_load_count() == 0; });
  EXPECT_THAT(w.events(), IsEmpty());
  EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Knight")), 0);
  EXPECT_EQ(w.resources().ReferenceCount(EntityTestWorld::Asset("Sword")), 0);
}

TEST_F(EntityComponentTest, TheEngineEndingWithEntitiesInEveryStateLeavesNoDanglingReference) {
  w.Show(1, "Knight", "Actors");
  w.Show(2, "Sword", "Actors");
  w.Show(3, "Sword", "Actors");
  w.Settle();
  w.entities().AttachEntity(2, 1, "Hand");
  w.entities().HideEntity(3);
  w.Show(4, "Knight", "Actors");
  // Here the whole engine goes, not just the manager. Afterwards the component references of the
  // world are invalid; the journal can still be read because it is a static.
  w.world().DestroyEngine();  // the sanitizers watch this
  EXPECT_EQ(std::count(EntityJournal().begin(), EntityJournal().end(), "3:Recycle"), 1);
}

}  // namespace
}  // namespace hearth::framework
