/*
 * Runs whole engines on a fixed-step clock and compares the life-cycle calls that recorders write
 * into a shared log with exact expected lists. A typical test builds objects, hangs hooks on some
 * callbacks, empties the log, runs one or more frames and then reads the log. That covers frame
 * order, destruction, errors, quitting, fixed steps, object lookup, messages, scenes and loggers.
 * The order of steps matters: the log must be emptied after setup, and a handle to an object must
 * be taken before the object is destroyed, because plain references to it are dead afterwards.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

// Marks `label` on its owner each time the wait is over.
Routine Repeat(Recorder* self, std::string label, WaitObject wait) {
  // The loop has no end of its own, so the routine lasts until the engine drops it. The label is a
  // by-value parameter and therefore lives in the coroutine's frame; a reference to the caller's
  // temporary string would dangle after the first wait.
  for (;;) {
    co_yield wait;
    self->Mark(label);
  }
}

class EngineFrameTest : public EngineTest {};

TEST_F(EngineFrameTest, RunsTheFrameInTheDocumentedOrder) {
  Recorder& a = MakeRecorded("a");
  Recorder& b = MakeRecorded("b");
  a.on_start = [this](Recorder& self) {
    // Input is folded in before Start, so Start already sees this frame's key.
    if (engine().input().GetKeyDown(KeyCode::Space)) self.Mark("saw-space");
    // Each routine waits for a different point of the frame. Started in frame 1, the fixed and
    // end-of-frame ones fire in that same frame and the null wait fires in frame 2. The 0.03
    // second wait has seen only 0.02 seconds by frame 2, so it fires in frame 3, at 0.04.
    RoutineScheduler& routines = engine().routines();
    routines.Start(self, Repeat(&self, "fixed-routine", MakeWaitForFixedUpdate()));
    routines.Start(self, Repeat(&self, "next-routine", nullptr));
    routines.Start(self, Repeat(&self, "seconds-routine", MakeWaitForSeconds(0.03f)));
    routines.Start(self, Repeat(&self, "end-routine", MakeWaitForEndOfFrame()));
  };
  // The frame count is already 1 during the first frame's Update, so the destruction falls into
  // the second RunFrame below and the quit into the third.
  a.on_update = [this, &b](Recorder&) {
    if (engine().time().frameCount() == 2) engine().Destroy(b);
    if (engine().time().frameCount() == 3) engine().application().Quit();
  };
  engine().input().InjectKey(KeyCode::Space, true);
  // Drops whatever creating the objects logged, so the first list holds nothing but the calls of
  // the frame.
  TakeCalls();

  EXPECT_TRUE(engine().RunFrame());
  EXPECT_EQ(TakeCalls(), (CallLog{"a.Start", "a.saw-space", "b.Start", "a.FixedUpdate",
                                  "b.FixedUpdate", "a.fixed-routine", "a.Update", "b.Update",
                                  "a.LateUpdate", "b.LateUpdate", "a.end-routine"}));
  // Destroying `b` from the Update of `a` disables it on the spot, and it gets neither Update nor
  // LateUpdate. Its OnDestroy waits until after the end-of-frame routines.
  EXPECT_TRUE(engine().RunFrame());
  EXPECT_EQ(TakeCalls(),
            (CallLog{"a.FixedUpdate", "b.FixedUpdate", "a.fixed-routine", "a.Update", "b.OnDisable",
                     "a.next-routine", "a.LateUpdate", "a.end-routine", "b.OnDestroy"}));
  // A quit asked for in Update doesn't cut the frame short: routines and LateUpdate still run,
  // then come the quit message and the teardown. The return value is false because no further
  // frame will follow.
  EXPECT_FALSE(engine().RunFrame());
  EXPECT_EQ(TakeCalls(), (CallLog{"a.FixedUpdate", "a.fixed-routine", "a.Update", "a.next-routine",
                                  "a.seconds-routine", "a.LateUpdate", "a.end-routine",
                                  "a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(engine().running());
  // After the quit a further call does nothing and reports false again. The endless routines are
  // gone along with their owner.
  EXPECT_FALSE(engine().RunFrame());
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(engine().routines().count(), 0u);
}

struct DestroyInUpdateCase {
  const char* name;
  // True destroys inside the call itself; false leaves OnDestroy for the end of the frame. In both
  // cases OnDisable comes at once.
  bool immediate;
  const char* killer;  // the behaviour whose Update destroys
  const char* victim;
  CallLog expected;
};

class DestroyDuringUpdateTest : public EngineTest,
                                public ::testing::WithParamInterface<DestroyInUpdateCase> {};

TEST_P(DestroyDuringUpdateTest, VictimStopsAtOnceAndIsGoneAfterTheFrame) {
  const DestroyInUpdateCase& c = GetParam();
  Recorder& a = MakeRecorded("a");
  Recorder& b = MakeRecorded("b");
  // Gets the Start calls out of the way, so that the expected lists show a plain running frame.
  engine().RunFrame();
  // Turned into a string because comparing two C strings with == would compare their addresses.
  Recorder& killer = std::string(c.killer) == "a" ? a : b;
  Recorder& victim = std::string(c.victim) == "a" ? a : b;
  Handle<SceneObject> victim_object(&victim.scene_object());
  // The hook keeps a plain reference to the victim, which is dead after the next frame, so just
  // one more frame may run with it.
  killer.on_update = [this, &victim, &c](Recorder&) {
    engine().Destroy(victim.scene_object(), c.immediate);
  };
  TakeCalls();
  engine().RunFrame();
  EXPECT_EQ(TakeCalls(), c.expected);
  EXPECT_TRUE(victim_object.IsNull());
}

// The position of the victim decides what it misses. A later one destroyed by `a` loses its Update
// and LateUpdate; an earlier one has already had its Update and loses LateUpdate alone. One that
// destroys itself finishes its own Update first, and `b` still gets its turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyDuringUpdateTest,
    ::testing::Values(DestroyInUpdateCase{"LaterOneAtEndOfFrame",
                                          false,
                                          "a",
                                          "b",
                                          {"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                           "b.OnDisable", "a.LateUpdate", "b.OnDestroy"}},
                      DestroyInUpdateCase{"LaterOneNow",
                                          true,
                                          "a",
                                          "b",
                                          {"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                           "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}},
                      DestroyInUpdateCase{"EarlierOneAtEndOfFrame",
                                          false,
                                          "b",
                                          "a",
                                          {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                           "a.OnDisable", "b.LateUpdate", "a.OnDestroy"}},
                      DestroyInUpdateCase{"EarlierOneNow",
                                          true,
                                          "b",
                                          "a",
                                          {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                           "a.OnDisable", "a.OnDestroy", "b.LateUpdate"}},
                      DestroyInUpdateCase{
                          "ItselfAtEndOfFrame",
                          false,
                          "a",
                          "a",
                          {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "a.OnDisable", "b.Update",
                           "b.LateUpdate", "a.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFrameTest, DestroyQueuedFromOnDestroyRunsInTheSameFrame) {
  Recorder& first = MakeRecorded("first");
  Recorder& second = MakeRecorded("second");
  Handle<SceneObject> second_object(&second.scene_object());
  // This request arrives while the engine is already working through its pending destructions. One
  // RunFrame has to be enough, so the engine must keep going until nothing is pending; working
  // from a list fixed at the start would leave `second` alive for another frame.
  first.on_destroy = [this, &second](Recorder&) { engine().Destroy(second.scene_object()); };
  engine().Destroy(first.scene_object());
  engine().RunFrame();
  EXPECT_TRUE(second_object.IsNull());
}

TEST_F(EngineFrameTest, DestroyingATransformIsRefused) {
  SceneObject& object = engine().CreateObject("o");
  // Both forms are tried on the same object, and the frame after each gives a postponed
  // destruction the chance to happen. The object has to come through intact: same transform, no
  // pending mark, still active.
  for (bool immediate : {false, true}) {
    engine().Destroy(object.transform(), immediate);
    engine().RunFrame();
    EXPECT_EQ(object.GetComponent<Transform>(), &object.transform());
    EXPECT_FALSE(object.transform().destroy_pending());
    EXPECT_TRUE(object.activeInHierarchy());
  }
}

TEST_F(EngineFrameTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  Recorder& a = MakeRecorded("a");
  MakeRecorded("b");
  // The recorder writes its log line before it calls the hook, so the throwing callbacks still
  // show up in the expected list.
  a.on_update = [](Recorder&) { throw std::runtime_error("boom in update"); };
  a.on_start = [](Recorder&) { throw std::runtime_error("boom in start"); };
  TakeCalls();
  EXPECT_NO_THROW(engine().RunFrame());
  // A throw costs nothing but the rest of that one callback: `a` still gets its later callbacks
  // after failing in Start, and `b` is not affected. The log receives the exception's own text.
  EXPECT_EQ(TakeCalls(), (CallLog{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                  "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  EXPECT_EQ(log_.Of(LogType::Exception),
            (std::vector<std::string>{"boom in start", "boom in update"}));
}

TEST_F(EngineFrameTest, QuitReachesEveryLiveBehaviourBeforeAnyIsDestroyed) {
  Recorder& root = MakeRecorded("root");
  MakeRecorded("child", &root.transform());
  Scene& level = engine().CreateScene("Level");
  // New objects go into the active scene, so the next two recorders land in another scene than
  // `root`, and the quit has to reach across both.
  engine().SetActiveScene(level);
  MakeRecorded("elsewhere");
  Recorder& disabled = MakeRecorded("disabled");
  // A disabled behaviour gets no quit message but is still destroyed, which is why it appears in
  // the second expected list and not in the first.
  disabled.set_enabled(false);
  root.on_late_update = [this](Recorder&) { engine().application().Quit(3); };
  engine().application().Quit(7);  // only the first exit code counts
  TakeCalls();
  engine().RunFrame();
  CallLog calls = TakeCalls();

  // Picks out one kind of callback, in log order. The test fixes the order within a kind and
  // leaves open how OnDisable and OnDestroy calls interleave.
  auto matching = [&calls](const char* suffix) {
    CallLog found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [suffix](const std::string& c) { return c.ends_with(suffix); });
    return found;
  };
  EXPECT_EQ(matching("OnApplicationQuit"),
            (CallLog{"root.OnApplicationQuit", "child.OnApplicationQuit",
                     "elsewhere.OnApplicationQuit"}));
  EXPECT_EQ(matching("OnDestroy"), (CallLog{"root.OnDestroy", "child.OnDestroy",
                                            "elsewhere.OnDestroy", "disabled.OnDestroy"}));
  // The last quit message comes before the first teardown callback.
  const auto position = [&calls](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  EXPECT_LT(position("elsewhere.OnApplicationQuit"), position("root.OnDisable"));
  EXPECT_EQ(engine().application().exit_code(), 7);
  // The engine itself still exists here; the quit has emptied it of objects without waiting for
  // its destructor.
  EXPECT_EQ(engine().objects()->live_count(), 0u);
}

// Run returns the number of frames it ran in this call, while the frame count goes on across
// calls. After the first five, the second call runs frames 6, 7 and 8 and returns 3, so the frame
// that quits is counted too.
TEST_F(EngineFrameTest, RunStopsAtQuitOrAfterTheFrameLimit) {
  EXPECT_EQ(engine().Run(5), 5);
  EXPECT_EQ(engine().time().frameCount(), 5);
  Recorder& quitter = MakeRecorded("quitter");
  quitter.on_update = [this](Recorder&) {
    if (engine().time().frameCount() == 8) engine().application().Quit();
  };
  EXPECT_EQ(engine().Run(), 3);
  EXPECT_FALSE(engine().running());
}

TEST_F(EngineFrameTest, FocusAndPauseReachLiveBehaviours) {
  MakeRecorded("on");
  Recorder& off = MakeRecorded("off");
  SceneObject& sleeping = engine().CreateObject("sleeping");
  AddRecorder(sleeping);
  sleeping.SetActive(false);
  // One ordinary frame gets everything started; the log is emptied after `off` is disabled, so its
  // OnDisable stays out of the comparison.
  engine().RunFrame();
  off.set_enabled(false);
  TakeCalls();
  // The messages go out during these calls, with no frame needed. The disabled behaviour and the
  // one on the inactive object hear nothing.
  engine().SetFocus(false);
  engine().SetPause(true);
  engine().SetPause(false);
  engine().SetFocus(true);
  EXPECT_EQ(TakeCalls(), (CallLog{"on.OnApplicationFocus(false)", "on.OnApplicationPause(true)",
                                  "on.OnApplicationPause(false)", "on.OnApplicationFocus(true)"}));
}

struct FixedStepCase {
  const char* name;
  double frame;
  float fixed;
  float time_scale;
  int expected_steps;  // over four frames
};

class FixedStepTest : public ::testing::TestWithParam<FixedStepCase> {};

// Builds its own engine instead of using the shared fixture, because the frame length differs from
// case to case and is fixed when the engine is made.
TEST_P(FixedStepTest, StepsFollowScaledTimeWithoutMakingUpForStalls) {
  const FixedStepCase& c = GetParam();
  TempFolder folder;
  // The log and the counter are declared before the engine, so they outlive it: the recorder still
  // writes its last callbacks while the engine is being destroyed.
  CallLog calls;
  int steps = 0;
  auto engine = MakeEngine(folder.path(), c.frame);
  engine->time().set_fixedDeltaTime(c.fixed);
  engine->time().set_timeScale(c.time_scale);
  Recorder& counter = engine->CreateObject("counter").AddComponent<Recorder>(&calls);
  counter.on_fixed_update = [&steps](Recorder&) { ++steps; };
  engine->Run(4);
  EXPECT_EQ(steps, c.expected_steps);
  // Fixed time moves by whole steps only, so it must equal the step count times the step length,
  // whatever the frame time was.
  EXPECT_FLOAT_EQ(engine->time().fixedTime(), static_cast<float>(steps * double(c.fixed)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepTest,
    ::testing::Values(FixedStepCase{"TwoPerFrame", 0.125, 0.0625f, 1, 8},
                      FixedStepCase{"EverySecondFrame", 0.0625, 0.125f, 1, 2},
                      FixedStepCase{"HalfSpeed", 0.125, 0.0625f, 0.5f, 4},
                      FixedStepCase{"Paused", 0.125, 0.0625f, 0, 0},
                      FixedStepCase{"StallClampedToMaximumDelta", 10.0, 0.0625f, 1, 21},
                      FixedStepCase{"StallCappedPerFrame", 10.0, 0.015625f, 1, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// World for Find: a/b/c, an inactive x/hidden, two roots named dup, a second scene and an
// unloaded one.
class EngineFindTest : public EngineTest {
 protected:
  void SetUp() override {
    SceneObject& a = engine().CreateObject("a");
    SceneObject& b = engine().CreateObject("b", &a.transform());
    engine().CreateObject("c", &b.transform());
    SceneObject& x = engine().CreateObject("x");
    engine().CreateObject("hidden", &x.transform());
    x.SetActive(false);
    // The first `dup` is inactive and the second is not, each with a child `y`. The tags tell the
    // children apart, so a test can see that the search went on past the inactive one.
    SceneObject& dup1 = engine().CreateObject("dup");
    dup1.SetActive(false);
    engine().CreateObject("y", &dup1.transform()).set_tag("first");
    SceneObject& dup2 = engine().CreateObject("dup");
    engine().CreateObject("y", &dup2.transform()).set_tag("second");
    engine().CreateObject("doomed");
    // No frame follows, so this object is still pending destruction while the queries run, and
    // Find must already ignore it.
    engine().Destroy(*engine().Find("doomed"));
    Scene& other = engine().CreateScene("Other");
    engine().SetActiveScene(other);
    engine().CreateObject("other");
    Scene& gone = engine().CreateScene("Gone");
    engine().SetActiveScene(gone);
    engine().CreateObject("gone");
    // The engine refuses to unload its last loaded scene; here two others remain, so the unload
    // goes through.
    engine().UnloadScene(gone);
  }
};

struct FindCase {
  const char* query;
  const char* found_name;  // nullptr: nothing found
  const char* found_tag = nullptr;
};

// A bare name matches at any depth, so "c" is found. With a slash the first part must be a root
// and each further part a direct child, which is why "b/c" and "a/c" find nothing. A leading slash
// is accepted before a root. Empty queries and a trailing slash find nothing.
TEST_F(EngineFindTest, FindsActiveObjectsByNameOrPath) {
  const FindCase cases[] = {
      {"a", "a"},
      {"b", "b"},
      {"c", "c"},
      {"a/b", "b"},
      {"a/b/c", "c"},
      {"/a", "a"},
      {"/a/b/c", "c"},
      {"a/c", nullptr},
      {"b/c", nullptr},
      {"hidden", nullptr},
      {"x", nullptr},
      {"x/hidden", nullptr},
      {"dup/y", "y", "second"},
      {"y", "y", "second"},
      {"other", "other"},
      {"gone", nullptr},
      {"doomed", nullptr},
      {"nothing", nullptr},
      {"", nullptr},
      {"/", nullptr},
      {"a/", nullptr},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.query);
    SceneObject* found = engine().Find(c.query);
    if (c.found_name == nullptr) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    // Stops the test here on a null result, since the next checks read through the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), c.found_name);
    if (c.found_tag != nullptr) {
      EXPECT_EQ(found->tag(), c.found_tag);
    }
  }
}

TEST_F(EngineFrameTest, SendMessageToReachesTheNamedActiveObject) {
  Recorder& sdk = MakeRecorded("SDK");
  sdk.RegisterMessage("OnLogin",
                      [&sdk](const std::string& arg) { sdk.Mark("OnLogin(" + arg + ")"); });
  SceneObject& sleeping = engine().CreateObject("Sleeping");
  Recorder& asleep = AddRecorder(sleeping);
  // The handler is registered before the object goes inactive, so the refusal below comes from the
  // inactive object and not from an unknown message.
  asleep.RegisterMessage("OnLogin", [&asleep](const std::string&) { asleep.Mark("woken"); });
  sleeping.SetActive(false);
  TakeCalls();

  // The result tells whether a handler was reached. It is false for an unregistered message, an
  // unknown name and an inactive object alike, and the argument arrives unchanged.
  EXPECT_TRUE(engine().SendMessageTo("SDK", "OnLogin", "{\"uid\":1}"));
  EXPECT_FALSE(engine().SendMessageTo("SDK", "OnPay", ""));
  EXPECT_FALSE(engine().SendMessageTo("Nobody", "OnLogin", ""));
  EXPECT_FALSE(engine().SendMessageTo("Sleeping", "OnLogin", ""));
  EXPECT_EQ(TakeCalls(), (CallLog{"SDK.OnLogin({\"uid\":1})"}));
}

TEST_F(EngineFrameTest, ScenesHoldTheirObjectsAndUnloadDestroysThem) {
  Scene& start = engine().active_scene();
  EXPECT_EQ(start.name(), "Untitled");
  EXPECT_FALSE(engine().UnloadScene(start));  // the only loaded scene stays

  Scene& level = engine().CreateScene("Level", "Scenes/Level");
  engine().SetActiveScene(level);
  Recorder& monster = MakeRecorded("monster");
  SceneObject& claw = engine().CreateObject("claw", &monster.transform());
  EXPECT_EQ(claw.scene(), &level);
  // Just the top object counts as a root; the claw belongs to the scene through its parent.
  EXPECT_EQ(level.GetRootGameObjects(), (std::vector<SceneObject*>{&monster.scene_object()}));
  EXPECT_EQ(start.rootCount(), 0);
  EXPECT_EQ(engine().GetSceneByName("Level"), &level);
  EXPECT_EQ(engine().GetSceneByPath("Scenes/Level"), &level);
  EXPECT_EQ(engine().loaded_scenes(), (std::vector<Scene*>{&start, &level}));
  EXPECT_EQ(engine().FindObjectsOfType<Recorder>().size(), 1u);

  Handle<SceneObject> claw_handle(&claw);
  // Copied out now because the scene can't be asked for it once it is unloaded.
  const int level_handle = level.handle();
  EXPECT_EQ(engine().GetSceneByHandle(level_handle), &level);
  TakeCalls();
  EXPECT_TRUE(engine().UnloadScene(level));  // `level` is gone from here on
  // Unloading destroys right inside the call, without waiting for the end of a frame. The claw has
  // no recorder, so its handle is what shows that children go too.
  EXPECT_EQ(TakeCalls(), (CallLog{"monster.OnDisable", "monster.OnDestroy"}));
  EXPECT_TRUE(claw_handle.IsNull());
  EXPECT_EQ(engine().GetSceneByHandle(level_handle), nullptr);
  EXPECT_EQ(engine().GetSceneByName("Level"), nullptr);
  EXPECT_EQ(engine().loaded_scenes(), (std::vector<Scene*>{&start}));
  // The unloaded scene was the active one, so the engine has to fall back to the one still loaded.
  EXPECT_EQ(&engine().active_scene(), &start);
}

// Ways the engine tears down every root of a scene at once.
struct MassTeardownCase {
  const char* name;
  // Takes the owning pointer by reference so that a case can delete the engine itself.
  std::function<void(std::unique_ptr<Engine>&, Scene&)> tear_down;
};

class MassTeardownTest : public ::testing::TestWithParam<MassTeardownCase> {};

// The manager destroys its sibling root at once while the engine is still going through the roots
// of the scene. The engine must cope with a root vanishing during that walk, neither touching it
// afterwards nor destroying it twice.
TEST_P(MassTeardownTest, RootDestroyingAnotherRootFromOnDestroyIsSafe) {
  TempFolder folder;
  CallLog calls;
  auto engine = MakeEngine(folder.path());
  Scene& level = engine->CreateScene("Level");
  engine->SetActiveScene(level);
  Recorder& manager = engine->CreateObject("manager").AddComponent<Recorder>(&calls);
  SceneObject& window = engine->CreateObject("window");
  window.AddComponent<Recorder>(&calls);
  Engine* raw = engine.get();  // the unique_ptr is already empty while the engine is deleted
  manager.on_destroy = [raw, &window](Recorder&) { raw->Destroy(window, true); };
  engine->RunFrame();
  // The log lives outside the engine and is declared before it, so it can still be read after the
  // case that deletes the engine.
  calls.clear();

  GetParam().tear_down(engine, level);
  const CallLog destroys = [&calls] {
    CallLog found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [](const std::string& c) { return c.ends_with("OnDestroy"); });
    return found;
  }();
  // `window` must appear exactly once, right after the manager whose callback destroyed it; a
  // second entry would mean that the walk over the roots came back to it.
  EXPECT_EQ(destroys, (CallLog{"manager.OnDestroy", "window.OnDestroy"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MassTeardownTest,
    ::testing::Values(MassTeardownCase{"UnloadScene", [](std::unique_ptr<Engine>& e,
                                                         Scene& s) { e->UnloadScene(s); }},
                      MassTeardownCase{"Quit",
                                       [](std::unique_ptr<Engine>& e, Scene&) {
                                         // Quit is just a request; the teardown happens in the
                                         // frame that follows.
                                         e->application().Quit();
                                         e->RunFrame();
                                       }},
                      MassTeardownCase{"EngineGone",
                                       [](std::unique_ptr<Engine>& e, Scene&) { e.reset(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct Counter {
  int value = 0;
};

// A context is created with its default value on first use, and later calls on the same engine
// return that same object. Writing 4 through the first engine must therefore leave the second at
// 0.
TEST(EngineContextTest, ContextsArePerEngine) {
  TempFolder folder;
  auto first = MakeEngine(folder.path());
  auto second = MakeEngine(folder.path());
  first->Context<Counter>().value = 4;
  EXPECT_EQ(first->Context<Counter>().value, 4);
  EXPECT_EQ(second->Context<Counter>().value, 0);
}

// The newest living engine supplies the current logger. Destroying an older one changes nothing,
// destroying the newest hands the role back to one still alive, and with none left a fallback
// takes over. The two halves destroy their engines in opposite orders to cover both ways.
TEST(EngineLoggerTest, CurrentLoggerNeverOutlivesItsEngine) {
  TempFolder folder;
  auto first = MakeEngine(folder.path());
  auto second = MakeEngine(folder.path());
  EXPECT_EQ(&CurrentLogger(), &second->log());
  first.reset();
  EXPECT_EQ(&CurrentLogger(), &second->log());
  second.reset();
  CurrentLogger().set_console(false);  // the fallback now; keep the test output quiet
  log::Info("nobody is running");      // must not reach a destroyed logger

  auto third = MakeEngine(folder.path());
  auto fourth = MakeEngine(folder.path());
  // Here the newest engine goes first, so the current logger has to move back to `third` instead
  // of dropping to the fallback.
  fourth.reset();
  EXPECT_EQ(&CurrentLogger(), &third->log());
  third.reset();
  log::Info("nobody is running");
}

}  // namespace
}  // namespace hearth::engine::test
