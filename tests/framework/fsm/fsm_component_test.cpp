// The state-machine manager on a real engine: creation and its refusals, start and state changes
// with their order of callbacks, the per-frame tick with scaled and unscaled time, data, and
// destruction (one machine, from inside a callback, and the component's own).
#include "framework/fsm/fsm_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework_test_world.h"

namespace hearth::framework {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A state that writes each callback to a shared journal and can run a hook inside OnUpdate.
class FsmJournalState : public FsmState {
 public:
  // Only a reference to the journal is kept, so the vector must outlive the state and the machine
  // that holds it.
  FsmJournalState(std::string type, std::vector<std::string>& journal)
      : type_(std::move(type)), journal_(journal) {}
  std::string StateType() const override { return type_; }
  void OnInit(Fsm& fsm) override { Note(fsm, "Init"); }
  void OnEnter(Fsm& fsm) override {
    Note(fsm, "Enter");
    if (on_enter) on_enter(fsm);
  }
  // The line is written and the time added before the hook runs. A hook that throws, changes state
  // or destroys the machine therefore still leaves a record of the update.
  void OnUpdate(Fsm& fsm, float elapse, float realElapse) override {
    Note(fsm, "Update");
    elapsed += elapse;
    real_elapsed += realElapse;
    if (on_update) on_update(fsm);
  }
  void OnLeave(Fsm& fsm, bool isShutdown) override {
    Note(fsm, isShutdown ? "Leave(shutdown)" : "Leave");
  }
  void OnDestroy(Fsm& fsm) override { Note(fsm, "Destroy"); }

  std::function<void(Fsm&)> on_enter;
  std::function<void(Fsm&)> on_update;
  float elapsed = 0;
  float real_elapsed = 0;

 private:
  void Note(Fsm& fsm, const char* what) {
    // Lines have the form machine, state, callback, for example "hero:Idle:Enter".
    journal_.push_back(fsm.Name() + ":" + type_ + ":" + what);
  }
  std::string type_;
  std::vector<std::string>& journal_;
};

// Runs one FsmComponent on a real engine. The states are shared between the test and the machine,
// so their times and hooks can still be read after the machine is destroyed.
class FsmComponentTest : public ::testing::Test {
 protected:
  // The reference is bound to a component of the world, so the world must be declared before it:
  // members are initialised in the order of declaration.
  FsmComponentTest() : fsms(w.Add<FsmComponent>()) {}

  std::shared_ptr<FsmJournalState> State(const std::string& type) {
    return std::make_shared<FsmJournalState>(type, journal);
  }
  // A machine "hero" owned by the string "knight" with the states Idle and Walk.
  std::shared_ptr<Fsm> MakeHero() {
    idle = State("Idle");
    walk = State("Walk");
    // The order Idle, Walk matters, since the expected Init and Destroy lines follow it.
    return fsms.CreateFsm("hero", std::string("knight"), {idle, walk});
  }

  // Before the world: the component's end still writes to it.
  std::vector<std::string> journal;
  testing::TestWorld w;
  FsmComponent& fsms;
  std::shared_ptr<FsmJournalState> idle;
  std::shared_ptr<FsmJournalState> walk;
};

TEST_F(FsmComponentTest, CreatedMachinesAreKeptByNameAndInitialisedInOrder) {
  EXPECT_EQ(fsms.type_name(), "FsmComponent");
  EXPECT_EQ(GetComponent<FsmComponent>(w.engine()), &fsms);
  std::shared_ptr<Fsm> hero = MakeHero();
  std::shared_ptr<Fsm> door = fsms.CreateFsm("door", {}, {State("Shut")});

  EXPECT_THAT(journal, ElementsAre("hero:Idle:Init", "hero:Walk:Init", "door:Shut:Init"));
  EXPECT_EQ(fsms.Count(), 2);
  EXPECT_TRUE(fsms.HasFsm("hero"));
  EXPECT_FALSE(fsms.HasFsm("nobody"));
  EXPECT_EQ(fsms.GetFsm("hero"), hero.get());
  EXPECT_EQ(fsms.GetFsm("nobody"), nullptr);
  EXPECT_THAT(fsms.GetAllFsms(), ElementsAre(hero, door));
  EXPECT_EQ(hero->Name(), "hero");
  // The owner is stored as a std::any, and the cast works only with the exact type. This is why
  // MakeHero passes a std::string and not a literal.
  EXPECT_EQ(std::any_cast<std::string>(hero->Owner()), "knight");
  EXPECT_FALSE(hero->IsRunning());
  EXPECT_FALSE(hero->IsDestroyed());
  EXPECT_EQ(hero->CurrentState(), nullptr);
  EXPECT_TRUE(hero->HasState("Walk"));
  EXPECT_FALSE(hero->HasState("Run"));
  EXPECT_EQ(hero->GetState("Walk"), walk.get());
  EXPECT_EQ(hero->GetState("Run"), nullptr);
  EXPECT_THAT(hero->GetAllStates(), ElementsAre(idle, walk));

  // Not started: not ticked.
  w.RunFrames(2);
  EXPECT_THAT(journal, ElementsAre("hero:Idle:Init", "hero:Walk:Init", "door:Shut:Init"));
}

// Covers a name in use, an empty list, a repeated state type and a null state. The whole list has
// to be checked before the first OnInit, because "twin" and "hole" both begin with a valid state.
TEST_F(FsmComponentTest, CreationIsRefusedWithTheMachinesNameAndKeepsNothing) {
  MakeHero();
  journal.clear();
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<FsmState>> states;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"hero", {State("Idle")}, "Fsm 'hero' already exists"},
      {"ghost", {}, "Fsm 'ghost' has no states"},
      {"twin", {State("A"), State("B"), State("A")}, "Fsm 'twin' has two states of type 'A'"},
      {"hole", {State("A"), nullptr}, "Fsm 'hole' was given a null state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      fsms.CreateFsm(c.name, {}, c.states);
      ADD_FAILURE() << "not refused";
    } catch (const FsmError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // Only the hero from the start of the test is kept; a refused machine must not stay registered
  // under its name.
  EXPECT_EQ(fsms.Count(), 1);
  EXPECT_THAT(journal, IsEmpty());  // no OnInit of a refused machine
}

TEST_F(FsmComponentTest, ADefaultStateTypeIsItsCppTypeSoTwoOfOneClassAreRefusedAndTheClassFindsIt) {
  // Does not override StateType, so two objects of this class report the same type and clash.
  struct Plain : FsmState {};
  try {
    fsms.CreateFsm("plain", {}, {std::make_shared<Plain>(), std::make_shared<Plain>()});
    ADD_FAILURE() << "not refused";
  } catch (const FsmError& e) {
    EXPECT_THAT(e.what(), HasSubstr("two states of type"));
  }
  struct Other : FsmState {};
  struct Absent : FsmState {};
  // Uses the name "plain" again, which works only because the refused creation did not reserve it.
  auto fsm = fsms.CreateFsm("plain", {}, {std::make_shared<Plain>(), std::make_shared<Other>()});
  // The lookup by string and the lookup by class must agree on the name that a state reports by
  // default.
  EXPECT_TRUE(fsm->HasState(Other().StateType()));
  EXPECT_TRUE(fsm->HasState<Other>());
  EXPECT_FALSE(fsm->HasState<Absent>());
  fsm->Start<Other>();
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Other>());
  fsm->ChangeState<Plain>();
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Plain>());
  EXPECT_THROW(fsm->ChangeState<Absent>(), FsmError);
}

TEST_F(FsmComponentTest, StartAndChangeStateLeaveThenEnterAndResetTheStateTime) {
  std::shared_ptr<Fsm> hero = MakeHero();
  journal.clear();
  hero->Start("Idle");
  EXPECT_TRUE(hero->IsRunning());
  EXPECT_EQ(hero->CurrentState(), idle.get());
  w.RunFrames(3);
  EXPECT_GT(hero->CurrentStateTime(), 0);
  // The machine and the state both add up the scaled steps they receive, so the two sums must
  // match without the test relying on the length of a frame.
  EXPECT_FLOAT_EQ(hero->CurrentStateTime(), idle->elapsed);

  hero->ChangeState("Walk");
  EXPECT_EQ(hero->CurrentState(), walk.get());
  // The time restarts on entry and stays at 0 until the next tick. The state's own sum is never
  // reset, so it is compared with the machine's time only during its first stay.
  EXPECT_EQ(hero->CurrentStateTime(), 0);
  w.RunFrames(1);
  EXPECT_FLOAT_EQ(hero->CurrentStateTime(), walk->elapsed);
  hero->ChangeState(*idle);
  EXPECT_THAT(journal, ElementsAre("hero:Idle:Enter", "hero:Idle:Update", "hero:Idle:Update",
                                   "hero:Idle:Update", "hero:Idle:Leave", "hero:Walk:Enter",
                                   "hero:Walk:Update", "hero:Walk:Leave", "hero:Idle:Enter"));
}

// The leave and the enter run inside the ChangeState call, within Idle's update. Walk is entered
// in the first frame but gets its first update in the second, so no frame updates two states of
// one machine.
TEST_F(FsmComponentTest, ChangingStateFromInsideAStateCallbackTakesEffectAtOnce) {
  std::shared_ptr<Fsm> hero = MakeHero();
  idle->on_update = [](Fsm& fsm) { fsm.ChangeState("Walk"); };
  walk->on_enter = [](Fsm& fsm) { fsm.SetData("walked", true); };
  hero->Start(*idle);
  // Cleared after the start, so the Init lines and the first Enter do not appear below.
  journal.clear();
  w.RunFrames(2);
  EXPECT_THAT(journal, ElementsAre("hero:Idle:Update", "hero:Idle:Leave", "hero:Walk:Enter",
                                   "hero:Walk:Update"));
  EXPECT_TRUE(std::any_cast<bool>(hero->GetData("walked")));
}

TEST_F(FsmComponentTest, MovesThatBreakTheMachinesRulesAreRefusedNamingIt) {
  std::shared_ptr<Fsm> hero = MakeHero();
  auto stranger = State("Idle");  // same type, another machine's object
  // Runs a move and compares the whole message, so the machine's name and the state's name are
  // checked along with the refusal.
  const auto refused = [&](const std::function<void()>& move, const std::string& error) {
    try {
      move();
      ADD_FAILURE() << "not refused: " << error;
    } catch (const FsmError& e) {
      EXPECT_EQ(std::string(e.what()), error);
    }
  };
  refused([&] { hero->ChangeState("Walk"); }, "Fsm 'hero' is not started and cannot change state");
  refused([&] { hero->Start("Run"); }, "Fsm 'hero' cannot start in a state it lacks ('Run')");
  // The machine does have a state of type Idle, but not this object. A move by reference is
  // decided by the object's identity and not by its type name.
  refused([&] { hero->Start(*stranger); }, "Fsm 'hero' cannot start in a state it lacks ('Idle')");
  EXPECT_FALSE(hero->IsRunning());

  hero->Start("Idle");
  refused([&] { hero->Start("Walk"); }, "Fsm 'hero' is already started");
  refused([&] { hero->ChangeState("Run"); },
          "Fsm 'hero' cannot change to a state it lacks ('Run')");
  refused([&] { hero->ChangeState(*stranger); },
          "Fsm 'hero' cannot change to a state it lacks ('Idle')");
  // The refused changes happen before the current state is left, so Idle is still current.
  EXPECT_EQ(hero->CurrentState(), idle.get());

  fsms.DestroyFsm("hero");
  // The test's shared pointer keeps the machine alive after the component has dropped it, so a
  // late call gets an error and not a dangling object.
  refused([&] { hero->ChangeState("Walk"); }, "Fsm 'hero' is destroyed and cannot change state");
  refused([&] { hero->Start(*idle); }, "Fsm 'hero' is destroyed and cannot start");
}

// The state asks for another change while it is being left. If that were allowed, the inner change
// would leave the same state again, and so on without end.
TEST_F(FsmComponentTest, ChangingStateFromInsideOnLeaveIsRefusedRatherThanLooping) {
  class Leaver : public FsmState {
   public:
    std::string StateType() const override { return "Leaver"; }
    void OnLeave(Fsm& fsm, bool isShutdown) override {
      // Only an ordinary leave tries the change; a leave caused by the machine's destruction
      // returns at once.
      if (isShutdown) return;
      try {
        fsm.ChangeState("Other");
      } catch (const FsmError& e) {
        // The error is caught inside the callback, so the outer change is not disturbed and still
        // arrives in "Other".
        error = e.what();
      }
    }
    std::string error;
  };
  auto leaver = std::make_shared<Leaver>();
  std::shared_ptr<Fsm> fsm = fsms.CreateFsm("loop", {}, {leaver, State("Other")});
  fsm->Start("Leaver");
  fsm->ChangeState("Other");
  EXPECT_EQ(leaver->error, "Fsm 'loop' cannot change state while its current state is leaving");
  EXPECT_EQ(fsm->CurrentState()->StateType(), "Other");
}

TEST_F(FsmComponentTest, TheTickGivesScaledAndUnscaledTime) {
  std::shared_ptr<Fsm> hero = MakeHero();
  hero->Start("Idle");
  w.engine().time().set_timeScale(0.5f);
  w.RunFrames(4);
  // Guards the next check: with no tick at all both sums would be 0 and the comparison would pass
  // without proving anything.
  ASSERT_GT(idle->real_elapsed, 0);
  // At a time scale of 0.5 the scaled sum must be half of the unscaled one. The state time follows
  // the scaled sum.
  EXPECT_FLOAT_EQ(idle->elapsed, idle->real_elapsed * 0.5f);
  EXPECT_FLOAT_EQ(hero->CurrentStateTime(), idle->elapsed);
}

TEST_F(FsmComponentTest, AStateThatThrowsIsLoggedAndTheOtherMachinesGoOn) {
  std::shared_ptr<Fsm> hero = MakeHero();
  auto shut = State("Shut");
  std::shared_ptr<Fsm> door = fsms.CreateFsm("door", {}, {shut});
  // The exception comes after the "Update" line is written, so the journal still shows that the
  // state was ticked.
  idle->on_update = [](Fsm&) { throw std::runtime_error("boom"); };
  hero->Start("Idle");
  door->Start("Shut");
  journal.clear();
  w.RunFrames(2);
  // Two frames give two errors, so a throwing machine stays in the tick and is not switched off.
  // The door, ticked after it, gets its update in both frames.
  EXPECT_EQ(w.log().Count(engine::LogType::Error, {"Fsm 'hero'", "boom"}), 2);
  EXPECT_THAT(journal, ElementsAre("hero:Idle:Update", "door:Shut:Update", "hero:Idle:Update",
                                   "door:Shut:Update"));
  EXPECT_TRUE(hero->IsRunning());
}

TEST_F(FsmComponentTest, DataIsKeptByName) {
  std::shared_ptr<Fsm> hero = MakeHero();
  EXPECT_FALSE(hero->HasData("hp"));
  // A missing name gives an empty std::any and no exception, so callers can test has_value before
  // casting.
  EXPECT_FALSE(hero->GetData("hp").has_value());
  hero->SetData("hp", 10);
  hero->SetData("hp", 12);  // replaces
  EXPECT_TRUE(hero->HasData("hp"));
  EXPECT_EQ(std::any_cast<int>(hero->GetData("hp")), 12);
  EXPECT_TRUE(hero->RemoveData("hp"));
  // The return value tells whether there was something to remove, so the second call gives false.
  EXPECT_FALSE(hero->RemoveData("hp"));
  EXPECT_FALSE(hero->HasData("hp"));
}

TEST_F(FsmComponentTest, DestroyingLeavesWithShutdownThenDestroysEveryState) {
  std::shared_ptr<Fsm> hero = MakeHero();
  hero->SetData("hp", 1);
  // Starts in the second state on purpose. The journal then shows that the current state leaves
  // first, and that the destroy calls follow the creation order whichever state was current.
  hero->Start("Walk");
  journal.clear();
  EXPECT_TRUE(fsms.DestroyFsm(*hero));
  EXPECT_THAT(journal,
              ElementsAre("hero:Walk:Leave(shutdown)", "hero:Idle:Destroy", "hero:Walk:Destroy"));
  EXPECT_TRUE(hero->IsDestroyed());
  EXPECT_FALSE(hero->IsRunning());
  EXPECT_EQ(hero->CurrentState(), nullptr);
  // Destruction also empties the data, although the test still holds the machine.
  EXPECT_FALSE(hero->HasData("hp"));
  EXPECT_FALSE(fsms.HasFsm("hero"));
  EXPECT_EQ(fsms.Count(), 0);
  EXPECT_FALSE(fsms.DestroyFsm(*hero));  // no longer kept
  EXPECT_FALSE(fsms.DestroyFsm("hero"));

  // The name is free again; a machine never started is destroyed without a leave.
  MakeHero();
  journal.clear();
  EXPECT_TRUE(fsms.DestroyFsm("hero"));
  EXPECT_THAT(journal, ElementsAre("hero:Idle:Destroy", "hero:Walk:Destroy"));
}

// The machine is taken down while its own update is on the stack. Three frames run but only one
// update is recorded, and the leave and destroy lines come from inside that update.
TEST_F(FsmComponentTest, AMachineDestroyedByItsOwnUpdateIsNotTickedAgain) {
  std::shared_ptr<Fsm> hero = MakeHero();
  // The test's own pointer keeps the machine alive through this call and for the check at the end.
  idle->on_update = [this](Fsm& fsm) { fsms.DestroyFsm(fsm.Name()); };
  hero->Start("Idle");
  journal.clear();
  w.RunFrames(3);
  EXPECT_THAT(journal, ElementsAre("hero:Idle:Update", "hero:Idle:Leave(shutdown)",
                                   "hero:Idle:Destroy", "hero:Walk:Destroy"));
  EXPECT_TRUE(hero->IsDestroyed());
}

TEST_F(FsmComponentTest, TheComponentsEndDestroysEveryMachineInCreationOrder) {
  // The returned pointer is dropped here, so the component alone keeps the machine alive until the
  // engine ends.
  MakeHero()->Start("Idle");
  fsms.CreateFsm("door", {}, {State("Shut")});
  journal.clear();
  w.DestroyEngine();
  // Each machine is finished before the next one begins. The door was never started, so it has no
  // leave line. After this point the component reference is invalid, and only the journal is read.
  EXPECT_THAT(journal, ElementsAre("hero:Idle:Leave(shutdown)", "hero:Idle:Destroy",
                                   "hero:Walk:Destroy", "door:Shut:Destroy"));
}

}  // namespace
}  // namespace hearth::framework
