#include "framework/core/procedure_component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/framework_test_world.h"

namespace hearth::framework {
namespace {

using engine::LogType;
using testing::TestWorld;

// What the procedures of one test did, in order; outlives the engine, so destruction shows too.
struct Journal {
  std::vector<std::string> calls;
  std::vector<std::pair<float, float>> updates;  // (elapsed, real elapsed) of every OnUpdate
  // Called after each recorded call ("Launch.Enter", ...), to drive the state machine.
  std::function<void(ProcedureOwner&, const std::string& call)> react;
};
Journal* journal = nullptr;

class RecordingProcedure : public ProcedureBase {
 public:
  void OnInit(ProcedureOwner& owner) override { Note(owner, "Init"); }
  void OnEnter(ProcedureOwner& owner) override { Note(owner, "Enter"); }
  void OnUpdate(ProcedureOwner& owner, float elapsed, float real_elapsed) override {
    journal->updates.emplace_back(elapsed, real_elapsed);
    Note(owner, "Update");
  }
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override {
    Note(owner, isShutdown ? "Leave(shutdown)" : "Leave");
  }
  void OnDestroy(ProcedureOwner& owner) override { Note(owner, "Destroy"); }

 protected:
  void Note(ProcedureOwner& owner, const std::string& what) {
    std::string call = std::string(type_name()).substr(std::string("Procedure").size());
    call += "." + what;
    journal->calls.push_back(call);
    if (journal->react) journal->react(owner, call);
  }
};

class ProcedurePreload;

class ProcedureLaunch final : public RecordingProcedure {
 public:
  std::string_view type_name() const override { return "ProcedureLaunch"; }
};

class ProcedureCheck final : public RecordingProcedure {
 public:
  std::string_view type_name() const override { return "ProcedureCheck"; }
  // Moves on by itself through the procedure's own ChangeState, as game procedures do.
  void OnUpdate(ProcedureOwner& owner, float elapsed, float real_elapsed) override {
    RecordingProcedure::OnUpdate(owner, elapsed, real_elapsed);
    if (++updates_ == 2) ChangeState<ProcedurePreload>(owner);
  }

 private:
  int updates_ = 0;
};

class ProcedurePreload final : public RecordingProcedure {
 public:
  std::string_view type_name() const override { return "ProcedurePreload"; }
};

class ProcedureComponentTest : public ::testing::Test {
 protected:
  ProcedureComponentTest() {
    journal = &record;
    ProcedureTypes& types = Procedures(world.engine());
    types.Register<ProcedureLaunch>("ProcedureLaunch");
    types.Register<ProcedureCheck>("ProcedureCheck");
    types.Register<ProcedurePreload>("ProcedurePreload");
  }
  ~ProcedureComponentTest() override {
    world.DestroyEngine();
    journal = nullptr;
  }

  ProcedureComponent& AddProcedures(std::vector<std::string> names, std::string entrance) {
    ProcedureComponent& procedures = world.Add<ProcedureComponent>();
    procedures.m_AvailableProcedureTypeNames = std::move(names);
    procedures.m_EntranceProcedureTypeName = std::move(entrance);
    return procedures;
  }
  ProcedureComponent& AddStandard() {
    return AddProcedures({"ProcedureLaunch", "ProcedureCheck", "ProcedurePreload"},
                         "ProcedureLaunch");
  }
  std::string Current(const ProcedureComponent& procedures) const {
    const ProcedureBase* current = procedures.CurrentProcedure();
    return current == nullptr ? "none" : std::string(current->type_name());
  }
  // The calls from the first one that starts with `from` on.
  std::vector<std::string> CallsFrom(const std::string& from) const {
    auto it = std::find(record.calls.begin(), record.calls.end(), from);
    return {it, record.calls.end()};
  }

  Journal record;
  TestWorld world;
};

using Calls = std::vector<std::string>;

TEST_F(ProcedureComponentTest, StartInitialisesEveryProcedureThenEntersTheEntrance) {
  ProcedureComponent& procedures = AddStandard();
  EXPECT_FALSE(procedures.started());
  world.RunFrames(1);
  EXPECT_EQ(Current(procedures), "ProcedureLaunch");
  EXPECT_TRUE(procedures.started());
  ASSERT_GE(record.calls.size(), 4u);
  EXPECT_EQ(Calls(record.calls.begin(), record.calls.begin() + 4),
            (Calls{"Launch.Init", "Check.Init", "Preload.Init", "Launch.Enter"}));
  EXPECT_TRUE(procedures.HasProcedure<ProcedureCheck>());
  EXPECT_EQ(procedures.owner().GetProcedure("ProcedurePreload"),
            procedures.owner().GetProcedure<ProcedurePreload>());
  EXPECT_EQ(world.log().CountType(LogType::Error), 0) << world.log().Dump();

  world.RunFrames(3);
  EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), "Launch.Enter"), 1);
  EXPECT_GE(std::count(record.calls.begin(), record.calls.end(), "Launch.Update"), 3);
}

TEST_F(ProcedureComponentTest, UpdateGetsScaledAndRealElapsedSeconds) {
  ProcedureComponent& procedures = AddStandard();
  world.engine().time().set_timeScale(0.5f);
  world.RunFrames(5);
  ASSERT_GE(record.updates.size(), 4u);
  for (const auto& [elapsed, real] : record.updates) {
    EXPECT_FLOAT_EQ(elapsed, 0.05f);
    EXPECT_FLOAT_EQ(real, 0.1f);
  }
  EXPECT_NEAR(procedures.CurrentProcedureTime(), 0.05f * record.updates.size(), 1e-5);
}

TEST_F(ProcedureComponentTest, ChangeStateLeavesEntersAndRestartsTheProcedureTime) {
  ProcedureComponent& procedures = AddStandard();
  world.RunFrames(3);
  ASSERT_EQ(Current(procedures), "ProcedureLaunch");
  EXPECT_GT(procedures.CurrentProcedureTime(), 0.0f);

  record.calls.clear();
  EXPECT_TRUE(procedures.owner().ChangeState<ProcedureCheck>());
  EXPECT_EQ(record.calls, (Calls{"Launch.Leave", "Check.Enter"}));
  EXPECT_EQ(Current(procedures), "ProcedureCheck");
  EXPECT_EQ(procedures.CurrentProcedureTime(), 0.0f);

  // The check procedure changes to preload by itself on its second update.
  world.RunFrames(3);
  EXPECT_EQ(CallsFrom("Check.Update"), (Calls{"Check.Update", "Check.Update", "Check.Leave",
                                              "Preload.Enter", "Preload.Update"}));
  EXPECT_EQ(Current(procedures), "ProcedurePreload");
  EXPECT_FLOAT_EQ(procedures.CurrentProcedureTime(), 0.1f);

  EXPECT_TRUE(procedures.owner().ChangeState("ProcedureLaunch")) << "by type name too";
  EXPECT_EQ(Current(procedures), "ProcedureLaunch");
}

TEST_F(ProcedureComponentTest, EntranceMayChangeStateFromItsEnter) {
  record.react = [](ProcedureOwner& owner, const std::string& call) {
    if (call == "Launch.Enter") owner.ChangeState<ProcedureCheck>();
  };
  ProcedureComponent& procedures = AddStandard();
  world.RunFrames(1);
  EXPECT_EQ(CallsFrom("Launch.Enter"), (Calls{"Launch.Enter", "Launch.Leave", "Check.Enter"}));
  EXPECT_EQ(Current(procedures), "ProcedureCheck");
}

TEST_F(ProcedureComponentTest, ChangeToAProcedureNotInTheListIsRefusedAndLogged) {
  ProcedureComponent& procedures = AddProcedures({"ProcedureLaunch"}, "ProcedureLaunch");
  world.RunFrames(1);
  record.calls.clear();
  EXPECT_FALSE(procedures.owner().ChangeState<ProcedureCheck>());
  EXPECT_FALSE(procedures.owner().ChangeState("ProcedureNowhere"));
  EXPECT_TRUE(record.calls.empty()) << "nothing left, nothing entered";
  EXPECT_EQ(Current(procedures), "ProcedureLaunch");
  EXPECT_EQ(world.log().Count(LogType::Error, {"not in the procedure list"}), 2)
      << world.log().Dump();
}

// Configurations that cannot be run as given: logged, never a crash, and the frames go on.
struct BadConfiguration {
  const char* name;
  std::vector<std::string> names;
  std::string entrance;
  std::vector<std::string> errors;  // a fragment of each expected error line
  std::string current;              // after start
  friend void PrintTo(const BadConfiguration& c, std::ostream* os) { *os << c.name; }
};

class ProcedureConfigurationTest : public ProcedureComponentTest,
                                   public ::testing::WithParamInterface<BadConfiguration> {};

TEST_P(ProcedureConfigurationTest, IsReportedAndTheFramesGoOn) {
  const BadConfiguration& c = GetParam();
  ProcedureComponent& procedures = AddProcedures(c.names, c.entrance);
  world.RunFrames(3);
  EXPECT_EQ(Current(procedures), c.current);
  for (const std::string& error : c.errors) {
    EXPECT_EQ(world.log().Count(LogType::Error, {error}), 1) << error << "\n" << world.log().Dump();
  }
  EXPECT_EQ(world.log().CountType(LogType::Error), static_cast<int>(c.errors.size()))
      << world.log().Dump();
  EXPECT_EQ(world.log().CountType(LogType::Exception), 0) << world.log().Dump();
  EXPECT_TRUE(world.engine().running());
}

INSTANTIATE_TEST_SUITE_P(
    Procedures, ProcedureConfigurationTest,
    ::testing::Values(
        BadConfiguration{"unknown_type_is_skipped",
                         {"ProcedureLaunch", "ProcedureMissing"},
                         "ProcedureLaunch",
                         {"unknown procedure type 'ProcedureMissing'"},
                         "ProcedureLaunch"},
        BadConfiguration{"entrance_not_in_the_list",
                         {"ProcedureLaunch"},
                         "ProcedureCheck",
                         {"entrance procedure is not in the procedure list: 'ProcedureCheck'"},
                         "none"},
        BadConfiguration{"no_entrance",
                         {"ProcedureLaunch"},
                         "",
                         {"entrance procedure is not in the procedure list: ''"},
                         "none"},
        BadConfiguration{"entrance_of_an_unknown_type",
                         {"ProcedureMissing"},
                         "ProcedureMissing",
                         {"unknown procedure type 'ProcedureMissing'",
                          "entrance procedure is not in the procedure list: 'ProcedureMissing'"},
                         "none"},
        BadConfiguration{"empty_list",
                         {},
                         "ProcedureLaunch",
                         {"entrance procedure is not in the procedure list: 'ProcedureLaunch'"},
                         "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way the procedure component can end: the current procedure leaves with isShutdown set,
// then every procedure is destroyed, once.
struct Ending {
  const char* name;
  std::function<void(TestWorld&, ProcedureComponent&)> end;
  friend void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }
};

class ProcedureEndingTest : public ProcedureComponentTest,
                            public ::testing::WithParamInterface<Ending> {};

TEST_P(ProcedureEndingTest, LeavesWithShutdownAndDestroysEveryProcedure) {
  ProcedureComponent& procedures = AddStandard();
  world.RunFrames(2);
  procedures.owner().ChangeState<ProcedureCheck>();
  record.calls.clear();
  GetParam().end(world, procedures);
  std::erase_if(record.calls, [](const std::string& c) { return c.ends_with(".Update"); });
  EXPECT_EQ(record.calls,
            (Calls{"Check.Leave(shutdown)", "Launch.Destroy", "Check.Destroy", "Preload.Destroy"}));
}

INSTANTIATE_TEST_SUITE_P(Procedures, ProcedureEndingTest,
                         ::testing::Values(Ending{"component_destroyed_at_the_end_of_the_frame",
                                                  [](TestWorld& w, ProcedureComponent& p) {
                                                    w.engine().Destroy(p);
                                                    w.RunFrames(1);
                                                  }},
                                           Ending{"component_destroyed_at_once",
                                                  [](TestWorld& w, ProcedureComponent& p) {
                                                    w.engine().Destroy(p, true);
                                                  }},
                                           Ending{"object_destroyed",
                                                  [](TestWorld& w, ProcedureComponent&) {
                                                    w.engine().Destroy(w.object());
                                                    w.RunFrames(1);
                                                  }},
                                           Ending{"application_quit",
                                                  [](TestWorld& w, ProcedureComponent&) {
                                                    w.engine().application().Quit();
                                                    w.RunFrames(2);
                                                  }},
                                           Ending{"engine_destroyed",
                                                  [](TestWorld& w, ProcedureComponent&) {
                                                    w.DestroyEngine();
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcedureComponentTest, ChangeStateWhileShuttingDownIsRefused) {
  // A procedure that tries to move on while it is being shut down must not be left entered.
  record.react = [](ProcedureOwner& owner, const std::string& call) {
    if (call == "Launch.Leave(shutdown)") owner.ChangeState<ProcedureCheck>();
    if (call == "Check.Destroy") owner.ChangeState<ProcedurePreload>();
  };
  ProcedureComponent& procedures = AddStandard();
  world.RunFrames(1);
  record.calls.clear();
  world.engine().Destroy(procedures, true);
  EXPECT_EQ(record.calls, (Calls{"Launch.Leave(shutdown)", "Launch.Destroy", "Check.Destroy",
                                 "Preload.Destroy"}));
  EXPECT_EQ(world.log().Count(LogType::Error, {"procedure"}), 2) << world.log().Dump();
}

TEST_F(ProcedureComponentTest, ChangeStateBeforeTheEntranceIsRefused) {
  record.react = [](ProcedureOwner& owner, const std::string& call) {
    if (call == "Check.Init") owner.ChangeState<ProcedurePreload>();
  };
  ProcedureComponent& procedures = AddStandard();
  world.RunFrames(2);
  EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), "Preload.Enter"), 0);
  EXPECT_EQ(Current(procedures), "ProcedureLaunch");
  EXPECT_EQ(world.log().CountType(LogType::Error), 1) << world.log().Dump();
}

TEST_F(ProcedureComponentTest, ProceduresAreKnownPerEngine) {
  TestWorld other;
  ProcedureComponent& elsewhere = other.Add<ProcedureComponent>();
  elsewhere.m_AvailableProcedureTypeNames = {"ProcedureLaunch"};
  elsewhere.m_EntranceProcedureTypeName = "ProcedureLaunch";
  other.RunFrames(1);
  EXPECT_EQ(Current(elsewhere), "none") << "registered on the fixture's engine only";
  EXPECT_EQ(other.log().Count(LogType::Error, {"unknown procedure type 'ProcedureLaunch'"}), 1);
}

}  // namespace
}  // namespace hearth::framework
