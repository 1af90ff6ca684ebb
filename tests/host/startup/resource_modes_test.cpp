// The whole chain from launch to the main script in every resource mode: the package and editor
// procedures set the version label without a resource version, the updatable one with it, and
// preload hands the decrypted scripts to ProcedureLua in each of them.
#include <gtest/gtest.h>

#include "host/startup/procedure_editor_mode.h"
#include "host/startup/procedure_launch.h"
#include "host/startup/procedure_lua.h"
#include "host/startup/procedure_package_mode.h"
#include "host/startup/procedure_pc_lua.h"
#include "host/startup/procedure_pre_load.h"
#include "host/startup/procedure_updatable_mode.h"
#include "startup_test.h"

namespace hearth {
namespace {

using framework::ResourceMode;
using testing::RunSetup;

// Runs the start-up chain once per resource mode and checks the path it took as well as where it
// ended. A ModeCase row supplies the set-up and the expected procedure and label; the
// parameterized test builds the content, starts the scene, and polls it until the Lua procedure is
// current. A second fixture starts package mode with no build behind it, to follow the failure
// from the log through the box to the exit code. The last test needs no engine, since it asks
// freshly constructed procedures for their flag.
struct ModeCase {
  const char* name;
  ResourceMode mode;
  bool editor_switch;
  const char* procedure;  // the one launch changes to
  const char* label;
};

class ResourceModeChainTest : public testing::StartupTest,
                              public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ResourceModeChainTest, ReachesTheMainScriptThroughItsProcedure) {
  const ModeCase& c = GetParam();
  // Must come before Start: the scene points at the build's output, which is the server's files,
  // the packs or the editor folder depending on the mode.
  Build();
  RunSetup setup;
  setup.mode = c.mode;
  setup.editor_switch = c.editor_switch;
  Start(setup);
  std::vector<std::string> seen;
  ASSERT_TRUE(RunUntil(
      [&] {
        // A procedure that stays current over many checks is recorded once, so the list holds
        // changes, not frames.
        if (seen.empty() || seen.back() != Procedure()) seen.push_back(Procedure());
        if (BoxKind() == "YesNo") ClickYes();  // the updatable mode asks before downloading
        return Procedure() == "ProcedureLua";
      },
      "ProcedureLua"));
  // Comparing the whole list makes a detour or a second visit fail too, not just a wrong ending.
  EXPECT_EQ(seen, (std::vector<std::string>{"ProcedureLaunch", c.procedure, "ProcedurePreLoad",
                                            "ProcedureLua"}));
  EXPECT_TRUE(ProcedureOf<ProcedureLua>().isDone);
  EXPECT_EQ(Eval<int>("return MainRuns"), 1);
  EXPECT_EQ(Eval<std::string>("return LoginName"), "login");
  EXPECT_EQ(VersionLabel(), c.label);
  RunFrames(3);
  // At least 3 rather than exactly 3, because updates may already have run before these frames.
  EXPECT_GE(Eval<int>("return Updates"), 3) << "OnGameUpdate runs every update";
  EXPECT_FALSE(Quit());
}

// EditorSwitch keeps the mode Updatable yet expects ProcedureEditorMode: the switch wins over the
// mode.
INSTANTIATE_TEST_SUITE_P(Modes, ResourceModeChainTest,
                         ::testing::Values(ModeCase{"Updatable", ResourceMode::Updatable, false,
                                                    "ProcedureUpdatableMode", "ver.1_4_2_debug_1"},
                                           ModeCase{"Package", ResourceMode::Package, false,
                                                    "ProcedurePackageMode", "ver.1_4_2"},
                                           ModeCase{"EditorSwitch", ResourceMode::Updatable, true,
                                                    "ProcedureEditorMode", "ver.1_4_2"},
                                           ModeCase{"EditorMode", ResourceMode::Editor, false,
                                                    "ProcedureEditorMode", "ver.1_4_2"}),
                         [](const auto& info) { return std::string(info.param.name); });

class PackageModeTest : public testing::StartupTest {};

TEST_F(PackageModeTest, WithoutItsPacksTheListCannotBeReadAndTheBoxSaysSo) {
  RunSetup setup;
  setup.mode = ResourceMode::Package;
  Start(setup);  // nothing was built: the package folder is empty
  ASSERT_TRUE(RunUntilBox());
  // The package procedure still hands over; the missing list stops the chain in preload.
  EXPECT_EQ(Procedure(), "ProcedurePreLoad");
  EXPECT_EQ(BoxText(), "Preload failed: prefilelist.bytes");
  EXPECT_TRUE(LoggedError("InitResources")) << LogText();
  ClickOk();
  RunFrames(2);
  EXPECT_EQ(ExitCode(), ProcedureBase::kStartupFailedExitCode);
}

TEST(ProcedureUseNativeTest, OnlyThePackageAndEditorProceduresRunOffTheNativePath) {
  EXPECT_TRUE(ProcedureLaunch().UseNative());
  EXPECT_TRUE(ProcedureUpdatableMode().UseNative());
  EXPECT_TRUE(ProcedurePreLoad().UseNative());
  EXPECT_TRUE(ProcedureLua().UseNative());
  EXPECT_TRUE(ProcedurePCLua().UseNative());
  EXPECT_FALSE(ProcedurePackageMode().UseNative());
  EXPECT_FALSE(ProcedureEditorMode().UseNative());
}

}  // namespace
}  // namespace hearth
