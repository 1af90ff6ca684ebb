/*
 * Follows behaviours through waking, enabling, starting, updating and destruction by comparing the
 * exact order of their callbacks. Recorder components append each call to a log, and TakeCalls
 * returns that log and empties it, so each comparison covers only what happened since the previous
 * one. Activity changes take effect at once, while Start and the updates wait for RunFrame. The
 * destruction tests use callbacks that destroy other objects or throw, both for immediate
 * destruction and for the end of the frame. The last tests look up components, send messages and
 * read tags and layers.
 */
#include "engine/scene_object.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

class SceneObjectTest : public EngineTest {};

TEST_F(SceneObjectTest, AwakeOnceThenEnableAndDisableFollowActivity) {
  SceneObject& object = engine().CreateObject("o");
  AddRecorder(object);
  // Adding to an active object wakes the behaviour at once, without a frame. Start is still
  // missing because it belongs to the first frame.
  EXPECT_EQ(TakeCalls(), (CallLog{"o.Awake", "o.OnEnable"}));

  object.SetActive(false);
  EXPECT_EQ(TakeCalls(), (CallLog{"o.OnDisable"}));
  object.SetActive(false);  // no change, no call
  object.SetActive(true);
  EXPECT_EQ(TakeCalls(), (CallLog{"o.OnEnable"}));
  EXPECT_TRUE(object.activeSelf());
  EXPECT_TRUE(object.activeInHierarchy());
}

TEST_F(SceneObjectTest, ComponentOfInactiveObjectWakesWhenItIsActivated) {
  SceneObject& object = engine().CreateObject("o");
  object.SetActive(false);
  Recorder& recorder = AddRecorder(object);
  EXPECT_TRUE(TakeCalls().empty());
  // Awake is held back until the object first becomes active. The behaviour exists before that and
  // can be configured.
  EXPECT_FALSE(recorder.awoken());
  recorder.set_enabled(false);
  recorder.set_enabled(true);
  EXPECT_TRUE(TakeCalls().empty());  // enable changes on an inactive object call nothing

  object.SetActive(true);
  EXPECT_EQ(TakeCalls(), (CallLog{"o.Awake", "o.OnEnable"}));
}

TEST_F(SceneObjectTest, EnabledFlagDrivesEnableAndDisable) {
  SceneObject& object = engine().CreateObject("o");
  Recorder& recorder = AddRecorder(object);
  TakeCalls();
  recorder.set_enabled(false);
  // Setting the value it already has must not call OnDisable again.
  recorder.set_enabled(false);
  EXPECT_EQ(TakeCalls(), (CallLog{"o.OnDisable"}));
  EXPECT_FALSE(recorder.is_active_and_enabled());
  recorder.set_enabled(true);
  EXPECT_EQ(TakeCalls(), (CallLog{"o.OnEnable"}));
  EXPECT_TRUE(recorder.is_active_and_enabled());
}

TEST_F(SceneObjectTest, DisabledBehaviourAwakesWithItsObjectButIsNotEnabled) {
  SceneObject& object = engine().CreateObject("o");
  object.SetActive(false);
  Recorder& recorder = AddRecorder(object);
  recorder.set_enabled(false);
  object.SetActive(true);
  // Awake depends on the object's activity alone, whereas OnEnable also needs the behaviour to be
  // enabled.
  EXPECT_EQ(TakeCalls(), (CallLog{"o.Awake"}));
  object.SetActive(false);
  // OnDisable answers an earlier OnEnable. This behaviour never had one, so switching the object
  // off calls nothing.
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(SceneObjectTest, InactiveParentHoldsBackItsSubtree) {
  SceneObject& parent = engine().CreateObject("parent");
  parent.SetActive(false);
  SceneObject& child = engine().CreateObject("child", &parent.transform());
  SceneObject& grandchild = engine().CreateObject("grandchild", &child.transform());
  AddRecorder(child);
  AddRecorder(grandchild);
  EXPECT_TRUE(TakeCalls().empty());
  // activeSelf is the object's own flag, and activeInHierarchy also needs every ancestor to be
  // active. Callbacks follow the second.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());

  // The flag flips twice, but the inactive parent keeps the subtree off throughout, so its
  // effective state never changes.
  child.SetActive(false);
  child.SetActive(true);
  EXPECT_TRUE(TakeCalls().empty());

  parent.SetActive(true);
  // The walk goes from parent to child and finishes both calls on one object before moving to the
  // next.
  EXPECT_EQ(TakeCalls(),
            (CallLog{"child.Awake", "child.OnEnable", "grandchild.Awake", "grandchild.OnEnable"}));
  parent.SetActive(false);
  // Both have been awake since the first activation, so from here on only enable and disable calls
  // can follow.
  EXPECT_EQ(TakeCalls(), (CallLog{"child.OnDisable", "grandchild.OnDisable"}));
  // The child itself inactive: re-activating the parent leaves the child's subtree asleep.
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(grandchild.activeInHierarchy());
}

TEST_F(SceneObjectTest, ReparentingUnderAnInactiveParentDisables) {
  SceneObject& sleeping = engine().CreateObject("sleeping");
  sleeping.SetActive(false);
  SceneObject& object = engine().CreateObject("o");
  AddRecorder(object);
  TakeCalls();
  // The object's own flag stays set. Moving it changes only its state in the hierarchy, and moving
  // it back to the root restores that.
  object.transform().SetParent(&sleeping.transform());
  EXPECT_EQ(TakeCalls(), (CallLog{"o.OnDisable"}));
  object.transform().SetParent(nullptr);
  EXPECT_EQ(TakeCalls(), (CallLog{"o.OnEnable"}));
}

TEST_F(SceneObjectTest, StartRunsOnceBeforeTheFirstUpdate) {
  Recorder& recorder = MakeRecorded("o");
  TakeCalls();
  engine().RunFrame();
  EXPECT_EQ(TakeCalls(), (CallLog{"o.Start", "o.FixedUpdate", "o.Update", "o.LateUpdate"}));
  EXPECT_TRUE(recorder.started());
  recorder.set_enabled(false);
  recorder.set_enabled(true);
  engine().RunFrame();
  // Enabling again repeats OnEnable but not Start, which runs once in the life of a behaviour. The
  // first two calls come from the setters, before the frame.
  EXPECT_EQ(TakeCalls(),
            (CallLog{"o.OnDisable", "o.OnEnable", "o.FixedUpdate", "o.Update", "o.LateUpdate"}));
}

TEST_F(SceneObjectTest, DisabledBehaviourStartsOnlyOnceEnabled) {
  Recorder& recorder = MakeRecorded("o");
  recorder.set_enabled(false);
  TakeCalls();
  // Frames pass without using up the start, which stays due until the behaviour is enabled.
  engine().RunFrame();
  engine().RunFrame();
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(recorder.started());
  recorder.set_enabled(true);
  engine().RunFrame();
  EXPECT_EQ(TakeCalls(),
            (CallLog{"o.OnEnable", "o.Start", "o.FixedUpdate", "o.Update", "o.LateUpdate"}));
}

TEST_F(SceneObjectTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  Recorder& spawner = MakeRecorded("spawner");
  spawner.on_update = [this](Recorder& self) {
    // Only frame 1 spawns; without the check every Update would add another object.
    if (engine().time().frameCount() == 1) MakeRecorded("spawned");
  };
  TakeCalls();
  engine().RunFrame();
  // Awake and OnEnable run nested inside the spawner's Update. The newcomer gets no LateUpdate in
  // this frame, since no update may come before its Start.
  EXPECT_EQ(TakeCalls(), (CallLog{"spawner.Start", "spawner.FixedUpdate", "spawner.Update",
                                  "spawned.Awake", "spawned.OnEnable", "spawner.LateUpdate"}));
  engine().RunFrame();
  // Start comes ahead of all updates of the frame. Each phase then visits every behaviour before
  // the next phase begins, in the order the behaviours were added.
  EXPECT_EQ(TakeCalls(), (CallLog{"spawned.Start", "spawner.FixedUpdate", "spawned.FixedUpdate",
                                  "spawner.Update", "spawned.Update", "spawner.LateUpdate",
                                  "spawned.LateUpdate"}));
}

TEST_F(SceneObjectTest, DestroyCallsDisableThenDestroyOnlyForAwokenBehaviours) {
  SceneObject& root = engine().CreateObject("root");
  AddRecorder(root);
  SceneObject& child = engine().CreateObject("child", &root.transform());
  AddRecorder(child);
  SceneObject& asleep = engine().CreateObject("asleep", &root.transform());
  // Deactivated before its recorder is added, so that recorder never wakes and gets neither
  // OnDisable nor OnDestroy.
  asleep.SetActive(false);
  AddRecorder(asleep);
  TakeCalls();
  engine().Destroy(root, true);
  // The whole tree is disabled before the first OnDestroy runs, so an OnDestroy callback finds no
  // behaviour of the tree still enabled.
  EXPECT_EQ(TakeCalls(),
            (CallLog{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
}

// Selects destruction within the call or at the end of the frame.
struct TeardownCase {
  const char* name;
  bool immediate;
};

class TeardownTest : public SceneObjectTest, public ::testing::WithParamInterface<TeardownCase> {};

TEST_P(TeardownTest, CallbackDestroyingASiblingDuringTeardownIsSafe) {
  SceneObject& object = engine().CreateObject("o");
  Recorder& first = AddRecorder(object, "first");
  Recorder& second = AddRecorder(object, "second");
  // The sibling is destroyed while the teardown is still walking over the same object's
  // components.
  first.on_disable = [this, &second](Recorder&) { engine().Destroy(second, true); };
  TakeCalls();
  engine().Destroy(object, GetParam().immediate);
  // Carries out the end-of-frame destruction, and is run in immediate mode as well so that both
  // share one expectation. The log shows no Start or Update, so an object waiting for destruction
  // no longer takes part in the frame.
  engine().RunFrame();
  // The nested call takes the sibling through both of its callbacks before the first behaviour
  // reaches OnDestroy. The outer teardown must then pass over the sibling without calling it
  // again.
  EXPECT_EQ(TakeCalls(), (CallLog{"first.OnDisable", "second.OnDisable", "second.OnDestroy",
                                  "first.OnDestroy"}));
}

TEST_P(TeardownTest, OnDestroyDestroyingItsOwnObjectAgainRunsOnce) {
  SceneObject& object = engine().CreateObject("o");
  Recorder& recorder = AddRecorder(object);
  engine().CreateObject("child", &object.transform());
  // Asks for the destruction of an object that is already being destroyed. The request has to be
  // ignored, or OnDestroy would call itself without end.
  recorder.on_destroy = [this, &object](Recorder&) { engine().Destroy(object, true); };
  TakeCalls();
  engine().Destroy(object, GetParam().immediate);
  engine().RunFrame();
  EXPECT_EQ(TakeCalls(), (CallLog{"o.OnDisable", "o.OnDestroy"}));
  EXPECT_EQ(engine().active_scene().rootCount(), 0);
}

TEST_P(TeardownTest, ThrowingTeardownCallbacksAreLoggedAndTheTreeStillGoes) {
  SceneObject& object = engine().CreateObject("o");
  Recorder& recorder = AddRecorder(object);
  AddRecorder(object, "sibling");
  recorder.on_disable = [](Recorder&) { throw std::runtime_error("disable failed"); };
  recorder.on_destroy = [](Recorder&) { throw std::runtime_error("destroy failed"); };
  Handle<SceneObject> handle(&object);
  TakeCalls();
  // In immediate mode the callbacks throw inside this call; at the end of the frame they may throw
  // inside RunFrame, so both are guarded.
  EXPECT_NO_THROW(engine().Destroy(object, GetParam().immediate));
  EXPECT_NO_THROW(engine().RunFrame());
  EXPECT_TRUE(handle.IsNull());
  // An exception ends only the callback that threw it. The same behaviour still gets its
  // OnDestroy, and the sibling gets both calls.
  EXPECT_EQ(TakeCalls(),
            (CallLog{"o.OnDisable", "sibling.OnDisable", "o.OnDestroy", "sibling.OnDestroy"}));
  EXPECT_EQ(log_.Of(LogType::Exception),
            (std::vector<std::string>{"disable failed", "destroy failed"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, TeardownTest,
                         ::testing::Values(TeardownCase{"Immediate", true},
                                           TeardownCase{"EndOfFrame", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneObjectTest, ThrowingWakeCallbacksAreLoggedAndTheBehaviourStillRuns) {
  SceneObject& object = engine().CreateObject("o");
  object.SetActive(false);
  Recorder& recorder = AddRecorder(object);
  recorder.on_awake = [](Recorder&) { throw std::runtime_error("awake failed"); };
  recorder.on_enable = [](Recorder&) { throw std::runtime_error("enable failed"); };
  EXPECT_NO_THROW(object.SetActive(true));
  // The enabled state holds although OnEnable threw. A failed callback does not disable the
  // behaviour, and the next frame starts and updates it as usual.
  EXPECT_TRUE(recorder.is_active_and_enabled());
  engine().RunFrame();
  EXPECT_EQ(TakeCalls(), (CallLog{"o.Awake", "o.OnEnable", "o.Start", "o.FixedUpdate", "o.Update",
                                  "o.LateUpdate"}));
  EXPECT_EQ(log_.Of(LogType::Exception),
            (std::vector<std::string>{"awake failed", "enable failed"}));
}

TEST(SceneObjectLifetimeTest, ThrowingOnDestroyDoesNotBreakEngineShutdown) {
  TempFolder folder;
  // Outlives the engine, because the last entry is written while the engine is being torn down.
  CallLog calls;
  auto engine = MakeEngine(folder.path());
  Recorder& recorder = engine->CreateObject("o").AddComponent<Recorder>(&calls);
  // Teardown runs from a destructor here, where an escaping exception would end the process, so it
  // has to be caught and must not reach the caller.
  recorder.on_destroy = [](Recorder&) { throw std::runtime_error("destroy failed"); };
  Handle<Recorder> handle(&recorder);
  engine.reset();  // must neither terminate nor leak
  EXPECT_TRUE(handle.IsNull());
  EXPECT_EQ(calls.back(), "o.OnDestroy");
}

TEST_F(SceneObjectTest, FindsComponentsOnItselfAndInChildren) {
  SceneObject& root = engine().CreateObject("root");
  Recorder& a = AddRecorder(root, "a");
  Recorder& b = AddRecorder(root, "b");
  SceneObject& child = engine().CreateObject("child", &root.transform());
  Recorder& c = AddRecorder(child, "c");
  SceneObject& hidden = engine().CreateObject("hidden", &child.transform());
  Recorder& d = AddRecorder(hidden, "d");
  // Deactivated after its recorder was added, so the component is awake and only the object's
  // activity can leave it out of a search.
  hidden.SetActive(false);

  EXPECT_EQ(root.GetComponent<Recorder>(), &a);
  // Components come back in the order they were added, so the single lookup returns the first of
  // them.
  EXPECT_EQ(root.GetComponents<Recorder>(), (std::vector<Recorder*>{&a, &b}));
  EXPECT_EQ(root.GetComponent<Transform>(), &root.transform());
  // The search includes the object itself, then goes down through its children. Inactive objects
  // are left out unless true is passed, as on the next line.
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&a, &b, &c}));
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{&a, &b, &c, &d}));
  EXPECT_EQ(child.GetComponentInChildren<Recorder>(), &c);
  // The rule holds for the object the search starts from as well: it is inactive, so its own
  // component is not returned.
  EXPECT_EQ(hidden.GetComponentInChildren<Recorder>(), nullptr);

  engine().Destroy(a);  // pending components are no longer found
  EXPECT_EQ(root.GetComponent<Recorder>(), &b);
  // The component still exists until the end of the frame, and this variant goes on listing it.
  EXPECT_EQ(root.GetComponentsIncludingPending<Recorder>().size(), 2u);
}

TEST_F(SceneObjectTest, SendMessageReachesEveryBehaviourWithTheReceiver) {
  SceneObject& object = engine().CreateObject("o");
  Recorder& first = AddRecorder(object, "first");
  Recorder& second = AddRecorder(object, "second");
  // Registers no handler. It is skipped without an error and does not turn the result to false.
  AddRecorder(object, "deaf");
  first.RegisterMessage("Hit",
                        [&first](const std::string& arg) { first.Mark("Hit(" + arg + ")"); });
  second.RegisterMessage("Hit",
                         [&second](const std::string& arg) { second.Mark("Hit(" + arg + ")"); });
  TakeCalls();
  // True means that at least one behaviour had a handler for the name. With none the call returns
  // false and does not fail.
  EXPECT_TRUE(object.SendMessage("Hit", "3"));
  EXPECT_FALSE(object.SendMessage("Miss", ""));
  EXPECT_EQ(TakeCalls(), (CallLog{"first.Hit(3)", "second.Hit(3)"}));
}

TEST_F(SceneObjectTest, TagAndLayer) {
  SceneObject& object = engine().CreateObject("o");
  EXPECT_EQ(object.tag(), "Untagged");
  object.set_tag("Player");
  EXPECT_TRUE(object.CompareTag("Player"));
  // Tags are compared with regard to case.
  EXPECT_FALSE(object.CompareTag("player"));
  object.set_layer(5);
  EXPECT_EQ(object.layer(), 5);
}

}  // namespace
}  // namespace hearth::engine::test
