/*
 * Follows references to engine objects from the slot table up to the teardown of a whole engine.
 * An id pairs a slot index with a generation, so a lookup with an old id misses even after the
 * slot has a new owner. The handle tests expect the same of live objects: once the target is
 * destroyed, IsNull turns true and operator-> throws. The parameterised tests run every destroy
 * both at once and deferred, and the deferred form needs a RunFrame before its results can be
 * checked.
 */
#include "engine/object.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

TEST(ObjectTableTest, RemovedSlotIsReusedUnderANewGeneration) {
  ObjectTable table;
  Object* fake = reinterpret_cast<Object*>(0x10);  // the table never dereferences
  const ObjectId first = table.Add(fake);
  EXPECT_NE(first.generation, 0u);
  EXPECT_EQ(table.Find(first), fake);
  table.Remove(first);
  EXPECT_EQ(table.Find(first), nullptr);
  table.Remove(first);  // a second removal of the same id changes nothing
  // One Add and two Removes must end at 0, so the repeated Remove may not subtract again.
  EXPECT_EQ(table.live_count(), 0u);

  const ObjectId second = table.Add(fake);
  // The freed slot is taken again for the same pointer, so only the generation tells the two ids
  // apart.
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second.generation, first.generation);
  EXPECT_EQ(table.Find(first), nullptr);
  EXPECT_EQ(table.Find(second), fake);
  table.Remove(first);  // a stale id must not free the slot's new owner
  EXPECT_EQ(table.Find(second), fake);
  // Index 99 is far past the one slot in use, so Find has to check the range before it reads a
  // slot.
  EXPECT_EQ(table.Find({99, 1}), nullptr);
}

TEST(HandleTest, EmptyHandlesAreNull) {
  Handle<SceneObject> none;
  Handle<SceneObject> null_handle = nullptr;
  Handle<SceneObject> from_null(static_cast<const SceneObject*>(nullptr));
  for (const auto* h : {&none, &null_handle, &from_null}) {
    EXPECT_TRUE(h->IsNull());
    EXPECT_FALSE(static_cast<bool>(*h));
    EXPECT_EQ(h->Get(), nullptr);
    // Get reports a missing object as nullptr, operator-> as an exception; the cast drops a result
    // that is never produced.
    EXPECT_THROW((void)h->operator->(), DestroyedObjectError);
  }
}

class HandleEngineTest : public EngineTest {};

TEST_F(HandleEngineTest, LiveHandleReachesItsObject) {
  SceneObject& object = engine().CreateObject("hero");
  Recorder& recorder = AddRecorder(object);
  Handle<SceneObject> h(&object);
  Handle<Recorder> r(&recorder);
  Handle<Behaviour> as_behaviour = r;  // converts to a base type
  EXPECT_FALSE(h.IsNull());
  EXPECT_EQ(h.Get(), &object);
  EXPECT_EQ(h->name(), "hero");
  EXPECT_EQ(&*h, &object);
  EXPECT_EQ(as_behaviour.Get(), &recorder);
  EXPECT_EQ(as_behaviour, Handle<Behaviour>(&recorder));

  // Both entries name one object, so the hash and the equality must agree for the set to keep just
  // one.
  std::unordered_set<Handle<SceneObject>> set{h, MakeHandle(&object)};
  EXPECT_EQ(set.size(), 1u);
  EXPECT_NE(object.instance_id(), recorder.instance_id());
}

// One way of destroying. GoogleTest builds the test name from name, so it must be unique and free
// of spaces.
struct DestroyCase {
  const char* name;
  bool immediate;
};

class HandleDestroyTest : public EngineTest, public ::testing::WithParamInterface<DestroyCase> {
 protected:
  // Destroys the way the case says, running the frame that completes a deferred destroy.
  void DestroyAndSettle(Object& object) {
    // In the immediate case no frame runs, so the checks that follow show that the destroy was
    // complete on return.
    engine().Destroy(object, GetParam().immediate);
    if (!GetParam().immediate) engine().RunFrame();
  }
};

TEST_P(HandleDestroyTest, HandlesToTheTreeReportNull) {
  SceneObject& root = engine().CreateObject("root");
  SceneObject& child = engine().CreateObject("child", &root.transform());
  Recorder& recorder = AddRecorder(child);
  Handle<SceneObject> root_h(&root), child_h(&child);
  Handle<Transform> transform_h(&child.transform());
  Handle<Recorder> recorder_h(&recorder);
  // Counted once the whole tree exists, so anything else alive in the engine cancels out of the
  // comparison below.
  const std::size_t before = engine().objects()->live_count();

  DestroyAndSettle(root);

  for (bool is_null :
       {root_h.IsNull(), child_h.IsNull(), transform_h.IsNull(), recorder_h.IsNull()}) {
    EXPECT_TRUE(is_null);
  }
  EXPECT_THROW(child_h->name(), DestroyedObjectError);
  EXPECT_EQ(engine().objects()->live_count(), before - 5);  // 2 objects, 2 transforms, 1 recorder
  EXPECT_EQ(engine().active_scene().rootCount(), 0);
}

TEST_P(HandleDestroyTest, DestroyingAComponentLeavesItsObject) {
  SceneObject& object = engine().CreateObject("holder");
  Handle<Recorder> recorder(&AddRecorder(object));
  DestroyAndSettle(*recorder);
  EXPECT_TRUE(recorder.IsNull());
  EXPECT_FALSE(Handle<SceneObject>(&object).IsNull());
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(object.components().size(), 1u);  // the transform
}

TEST_P(HandleDestroyTest, ReusedSlotDoesNotRevivePreviousHandle) {
  Handle<SceneObject> old(&engine().CreateObject("old"));
  // Read before the destroy, because old-> throws afterwards.
  const std::int64_t old_id = old->instance_id();
  DestroyAndSettle(*old);
  // New objects take the freed slots; the old handle still misses.
  SceneObject& fresh = engine().CreateObject("fresh");
  engine().CreateObject("another");
  EXPECT_TRUE(old.IsNull());
  EXPECT_NE(fresh.instance_id(), old_id);
}

INSTANTIATE_TEST_SUITE_P(Modes, HandleDestroyTest,
                         ::testing::Values(DestroyCase{"Immediate", true},
                                           DestroyCase{"EndOfFrame", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandleEngineTest, DeferredDestroyKeepsTheObjectUntilTheFrameEnds) {
  SceneObject& object = engine().CreateObject("doomed");
  Handle<SceneObject> h(&object);
  engine().Destroy(object);
  EXPECT_FALSE(h.IsNull());
  EXPECT_TRUE(h->destroy_pending());
  EXPECT_FALSE(h->activeInHierarchy());
  engine().Destroy(object);  // twice is harmless
  engine().RunFrame();
  EXPECT_TRUE(h.IsNull());
}

TEST(HandleLifetimeTest, HandlesOutliveTheEngine) {
  TempFolder folder;
  Handle<SceneObject> object, pending;
  Handle<Transform> transform;
  Handle<Behaviour> behaviour;
  // Declared outside the engine's block like the handles, since the recorder still writes to it
  // while the engine goes down.
  CallLog calls;
  {
    auto engine = MakeEngine(folder.path());
    SceneObject& o = engine->CreateObject("survivor?");
    object = Handle<SceneObject>(&o);
    transform = Handle<Transform>(&o.transform());
    behaviour = Handle<Behaviour>(&o.AddComponent<Recorder>(&calls));
    pending = Handle<SceneObject>(&engine->CreateObject("pending", &o.transform()));
    // No frame runs after this, so the teardown meets an object that is still waiting to be
    // destroyed.
    engine->Destroy(*pending);
    EXPECT_FALSE(object.IsNull());
  }
  EXPECT_TRUE(object.IsNull());
  EXPECT_TRUE(pending.IsNull());
  EXPECT_TRUE(transform.IsNull());
  EXPECT_TRUE(behaviour.IsNull());
  EXPECT_THROW(object->name(), DestroyedObjectError);
  // The engine went away without a quit: the behaviour was still torn down properly.
  EXPECT_EQ(calls, (CallLog{"survivor?.Awake", "survivor?.OnEnable", "survivor?.OnDisable",
                            "survivor?.OnDestroy"}));
}

}  // namespace
}  // namespace hearth::engine::test
