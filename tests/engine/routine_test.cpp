/*
 * Runs coroutines on the engine's scheduler and compares the frames in which they resume. A
 * routine belongs to a behaviour; Start runs it up to its first wait, and later RunFrame calls
 * resume it at the point in the frame that its wait object selects. Marks of the form label@frame
 * go into the same call log as the life-cycle calls, so the order of both can be compared. Further
 * tests end routines by finishing, stopping, throwing or losing their owner, and check that none
 * of them resumes afterwards.
 */
#include "engine/routine.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

// Marks "<label>@<frame>" each time the wait is over, `times` times, then ends.
Routine MarkFrames(Recorder* self, const Time* time, std::string label, WaitObject wait,
                   int times = 1000) {
  // The mark comes after the co_yield, so starting the routine leaves no mark and each mark stands
  // for one resumption. Label and wait are taken by value because the coroutine frame must keep
  // them alive between frames; self and time are plain pointers and must stay valid for as long as
  // the routine can resume.
  for (int i = 0; i < times; ++i) {
    co_yield wait;
    self->Mark(label + "@" + std::to_string(time->frameCount()));
  }
}

// With zero steps the exception is thrown inside Start itself; with more it comes out of a later
// frame.
Routine Throws(Recorder* self, int steps_before) {
  for (int i = 0; i < steps_before; ++i) co_yield nullptr;
  throw std::runtime_error("routine exploded");
}

Routine EndsAtOnce() {
  // The co_return is what makes this a coroutine. It finishes in its first step without ever
  // waiting.
  co_return;
}

class RoutineTest : public EngineTest {
 protected:
  RoutineTest() : owner_(MakeRecorded("r")) {}

  // Returns the scheduler's id, which is 0 when nothing is left running after the call.
  RoutineId Start(std::string label, WaitObject wait, int times = 1000) {
    return engine().routines().Start(
        owner_, MarkFrames(&owner_, &engine().time(), std::move(label), std::move(wait), times));
  }
  // Runs frames and returns only the routine marks (life-cycle calls left out).
  CallLog Frames(int count) {
    // Drops whatever was logged before, so the result covers these frames only.
    TakeCalls();
    for (int i = 0; i < count; ++i) engine().RunFrame();
    CallLog marks;
    for (const std::string& call : TakeCalls()) {
      if (call.find('@') != std::string::npos) marks.push_back(call);
    }
    return marks;
  }

  // Owned by the engine. It dangles once a test has destroyed the behaviour, so such tests check a
  // handle first.
  Recorder& owner_;
};

TEST_F(RoutineTest, NextFrameResumesOncePerFrameFromTheFollowingFrame) {
  engine().RunFrame();
  Start("next", nullptr, 3);
  // Frame 1 ran before the start, so the first resumption falls in frame 2. After three marks the
  // routine ends and the last two frames add nothing.
  EXPECT_EQ(Frames(5), (CallLog{"r.next@2", "r.next@3", "r.next@4"}));
}

// A wait of zero seconds still costs a frame, since it does not resume in the frame that started
// it. Only the end-of-frame wait comes due within frame 1. In frame 2 the others resume in the
// order they were started.
TEST_F(RoutineTest, RoutineStartedInUpdateWaitsForTheNextFrame) {
  owner_.on_update = [this](Recorder&) {
    if (engine().time().frameCount() == 1) {
      Start("next", nullptr, 1);
      Start("seconds0", MakeWaitForSeconds(0), 1);
      Start("realtime0", MakeWaitForSecondsRealtime(0), 1);
      Start("end", MakeWaitForEndOfFrame(), 1);
    }
  };
  EXPECT_EQ(Frames(2), (CallLog{"r.end@1", "r.next@2", "r.seconds0@2", "r.realtime0@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  owner_.on_update = [this](Recorder&) {
    if (engine().time().frameCount() == 1) Start("end", MakeWaitForEndOfFrame(), 2);
  };
  // TakeCalls is used here and not Frames, because the position among the life-cycle calls is what
  // matters.
  TakeCalls();
  engine().RunFrame();
  engine().RunFrame();
  EXPECT_EQ(TakeCalls(), (CallLog{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate", "r.end@1",
                                  "r.FixedUpdate", "r.Update", "r.LateUpdate", "r.end@2"}));
}

TEST_F(RoutineTest, FixedStepWaitResumesOnEveryPhysicsStep) {
  engine().set_clock(std::make_unique<FixedStepClock>(0.04));  // two physics steps per frame
  Start("fixed", MakeWaitForFixedUpdate(), 5);
  // Each 0.04 s frame holds two 0.02 s physics steps, so five resumptions spread as 2 + 2 + 1. The
  // frame number repeats within a frame.
  EXPECT_EQ(Frames(3), (CallLog{"r.fixed@1", "r.fixed@1", "r.fixed@2", "r.fixed@2", "r.fixed@3"}));
}

struct SecondsCase {
  const char* name;
  WaitObject wait;
  float time_scale;
  CallLog expected;  // over ten frames of 0.02 s
};

class RoutineSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineSecondsTest, ResumesWhenItsClockHasAdvancedFarEnough) {
  // The scale is set before the start, so the whole wait runs at that speed.
  engine().time().set_timeScale(GetParam().time_scale);
  Start("wait", GetParam().wait, 2);
  EXPECT_EQ(Frames(10), GetParam().expected);
}

// Frames last 0.02 s, so a 0.045 s wait ends in frame 3 at 0.06 s. The second wait counts from
// there to 0.105 s and ends in frame 6. At half speed a frame adds 0.01 s, giving 0.05 s in frame
// 5 and 0.10 s in frame 10. Realtime waits ignore the scale. As 0.045 is no multiple of a frame,
// rounding cannot move a result by a frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineSecondsTest,
    ::testing::Values(
        SecondsCase{"Scaled", MakeWaitForSeconds(0.045f), 1, {"r.wait@3", "r.wait@6"}},
        SecondsCase{
            "ScaledAtHalfSpeed", MakeWaitForSeconds(0.045f), 0.5f, {"r.wait@5", "r.wait@10"}},
        SecondsCase{"ScaledWhilePaused", MakeWaitForSeconds(0.045f), 0, {}},
        SecondsCase{
            "RealtimeWhilePaused", MakeWaitForSecondsRealtime(0.045f), 0, {"r.wait@3", "r.wait@6"}},
        SecondsCase{"RealtimeAtDoubleSpeed",
                    MakeWaitForSecondsRealtime(0.045f),
                    2,
                    {"r.wait@3", "r.wait@6"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, FinishedRoutineIsNoLongerRunning) {
  // A routine that ends in its first step is never scheduled, and Start reports that with id 0.
  EXPECT_EQ(engine().routines().Start(owner_, EndsAtOnce()), 0u);
  const RoutineId id = Start("once", nullptr, 1);
  EXPECT_TRUE(engine().routines().IsRunning(id));
  Frames(2);
  EXPECT_FALSE(engine().routines().IsRunning(id));
  EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, StopEndsOneRoutineOnly) {
  const RoutineId stopped = Start("stopped", nullptr);
  Start("kept", nullptr, 2);
  // Left alone this routine would mark up to 1000 times, so its absence from the log is due to
  // Stop.
  engine().routines().Stop(stopped);
  EXPECT_FALSE(engine().routines().IsRunning(stopped));
  EXPECT_EQ(Frames(3), (CallLog{"r.kept@1", "r.kept@2"}));
}

TEST_F(RoutineTest, StopAllEndsOnlyThatBehavioursRoutines) {
  Recorder& other = MakeRecorded("other");
  Start("mine", nullptr);
  engine().routines().Start(other, MarkFrames(&other, &engine().time(), "theirs", nullptr, 2));
  // Both routines sit in the same scheduler, and the owner decides which of them end.
  engine().routines().StopAll(owner_);
  EXPECT_EQ(Frames(3), (CallLog{"other.theirs@1", "other.theirs@2"}));
}

TEST_F(RoutineTest, RoutineStoppedFromUpdateDoesNotResume) {
  // The callback is installed before the id exists, so it captures the variable by reference and
  // sees the value assigned later.
  RoutineId self_id = 0;
  owner_.on_update = [this, &self_id](Recorder&) {
    if (engine().time().frameCount() == 2) engine().routines().Stop(self_id);
  };
  self_id = Start("loop", MakeWaitForEndOfFrame());
  // In frame 2 Update runs before the end-of-frame waits are resumed, so the stop takes effect
  // within that same frame.
  EXPECT_EQ(Frames(3), (CallLog{"r.loop@1"}));
}

// One way for a routine to lose its active owner.
struct OwnerGoneCase {
  const char* name;
  std::function<void(Engine&, Recorder&)> act;
};

class RoutineOwnerGoneTest : public RoutineTest,
                             public ::testing::WithParamInterface<OwnerGoneCase> {};

TEST_P(RoutineOwnerGoneTest, RoutinesStopAndDoNotComeBack) {
  SceneObject& parent = engine().CreateObject("parent");
  // The owner needs a parent for the case that deactivates the parent and not the object itself.
  owner_.transform().SetParent(&parent.transform());
  // Due after 0.05 s, in frame 3, so it is still waiting when the action happens after frame 1.
  const RoutineId seconds = Start("seconds", MakeWaitForSeconds(0.05f));
  const RoutineId end = Start("end", MakeWaitForEndOfFrame());
  Frames(1);
  const Handle<Recorder> owner(&owner_);
  GetParam().act(engine(), owner_);
  // Checked before another frame runs: the routines end with the action itself, even where the
  // object is only destroyed at the end of the frame.
  EXPECT_FALSE(engine().routines().IsRunning(seconds));
  EXPECT_FALSE(engine().routines().IsRunning(end));
  // Bringing the object back (where it still exists) must not revive the old routines.
  if (owner) {
    // Both are activated because the cases switch off either one; for an object that is already
    // active the call changes nothing.
    parent.SetActive(true);
    owner_.scene_object().SetActive(true);
  }
  // Six frames are 0.12 s, enough for both waits to come due had either routine survived.
  EXPECT_EQ(Frames(6), CallLog{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineOwnerGoneTest,
    ::testing::Values(
        OwnerGoneCase{"ObjectDestroyedNow",
                      [](Engine& e, Recorder& r) { e.Destroy(r.scene_object(), true); }},
        OwnerGoneCase{"ObjectDestroyedAtEndOfFrame",
                      [](Engine& e, Recorder& r) { e.Destroy(r.scene_object()); }},
        OwnerGoneCase{"BehaviourDestroyed", [](Engine& e, Recorder& r) { e.Destroy(r, true); }},
        OwnerGoneCase{"ObjectDeactivated",
                      [](Engine&, Recorder& r) { r.scene_object().SetActive(false); }},
        OwnerGoneCase{
            "ParentDeactivated",
            [](Engine&, Recorder& r) { r.transform().parent()->scene_object().SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroys its own object after `frames` frames, then would go on marking.
Routine DestroysItsObject(Recorder* self, Engine* engine, int frames) {
  for (int i = 0; i < frames; ++i) co_yield nullptr;
  // The routine is executing while its owner goes away, so its coroutine frame has to last until
  // control returns to the scheduler at the next co_yield.
  engine->Destroy(self->scene_object(), true);
  for (;;) {
    co_yield nullptr;
    ADD_FAILURE() << "resumed after its object was destroyed";
  }
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnObjectEndsThere) {
  Handle<Recorder> owner(&owner_);
  const RoutineId later =
      engine().routines().Start(owner_, DestroysItsObject(&owner_, &engine(), 1));
  Frames(1);
  EXPECT_TRUE(owner.IsNull());
  EXPECT_FALSE(engine().routines().IsRunning(later));
  // Extra frames give a routine that was wrongly kept the chance to resume and report the failure.
  Frames(2);
  EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnerInItsFirstStepIsNotRunning) {
  // With zero frames the destruction happens inside Start, before the scheduler has put the
  // routine on its list. It must notice that the owner is gone and not add it afterwards.
  const RoutineId id = engine().routines().Start(owner_, DestroysItsObject(&owner_, &engine(), 0));
  EXPECT_FALSE(engine().routines().IsRunning(id));
  EXPECT_EQ(engine().routines().count(), 0u);
  Frames(2);
}

TEST_F(RoutineTest, RoutineOfAnInactiveObjectDoesNotStart) {
  owner_.scene_object().SetActive(false);
  // The request is refused and not postponed, so activating the object later does not start the
  // routine.
  EXPECT_EQ(Start("never", nullptr), 0u);
  owner_.scene_object().SetActive(true);
  EXPECT_EQ(Frames(2), CallLog{});
}

TEST_F(RoutineTest, ExceptionInsideARoutineIsLoggedNotPropagated) {
  // This one throws inside Start, which logs the error and returns 0. The next throws on its
  // second resumption, in frame 2, and the healthy routine must still get its marks in frames 2
  // and 3.
  EXPECT_EQ(engine().routines().Start(owner_, Throws(&owner_, 0)), 0u);
  const RoutineId later = engine().routines().Start(owner_, Throws(&owner_, 2));
  Start("healthy", nullptr, 3);
  CallLog marks;
  EXPECT_NO_THROW(marks = Frames(3));
  EXPECT_EQ(marks, (CallLog{"r.healthy@1", "r.healthy@2", "r.healthy@3"}));
  EXPECT_FALSE(engine().routines().IsRunning(later));
  EXPECT_EQ(log_.Of(LogType::Exception),
            (std::vector<std::string>{"routine failed: routine exploded",
                                      "routine failed: routine exploded"}));
}

// Starts an inner routine and resumes after the inner one has run its first step.
Routine Outer(Recorder* self, RoutineScheduler* routines, const Time* time) {
  self->Mark("outer-begin@" + std::to_string(time->frameCount()));
  // The scheduler is entered again from inside a running routine, so Start must cope with a nested
  // call.
  routines->Start(*self, MarkFrames(self, time, "inner", nullptr, 1));
  co_yield nullptr;
  self->Mark("outer-end@" + std::to_string(time->frameCount()));
}

TEST_F(RoutineTest, RoutineMayStartAnotherRoutine) {
  engine().RunFrame();
  TakeCalls();
  engine().routines().Start(owner_, Outer(&owner_, &engine().routines(), &engine().time()));
  // The first step runs within Start, so this mark carries frame 1 without another RunFrame.
  EXPECT_EQ(TakeCalls(), (CallLog{"r.outer-begin@1"}));
  // The inner routine was scheduled first (the outer one only once its first step returned).
  EXPECT_EQ(Frames(2), (CallLog{"r.inner@2", "r.outer-end@2"}));
}

TEST(RoutineLifetimeTest, SuspendedRoutinesDieWithTheEngine) {
  TempFolder folder;
  // Declared before the engine so that it outlives it: the recorder still writes to the log during
  // shutdown.
  CallLog calls;
  auto engine = MakeEngine(folder.path());
  Recorder& r = engine->CreateObject("r").AddComponent<Recorder>(&calls);
  engine->routines().Start(r, MarkFrames(&r, &engine->time(), "never", MakeWaitForSeconds(100)));
  engine->RunFrame();
  engine.reset();  // the sanitizer checks that the suspended frame is freed, not resumed
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.find('@') != std::string::npos; }),
            0);
}

}  // namespace
}  // namespace hearth::engine::test
