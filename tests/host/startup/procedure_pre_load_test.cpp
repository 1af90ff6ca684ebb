// The preload procedure over the content build's editor view: progress per asset, shader warm-up,
// scripts decrypted into the Lua host and released, launch scripts kept as assets, and every way
// the list or its assets can fail ending in the OK box that quits instead of a silent wait.
#include "host/startup/procedure_pre_load.h"

#include <gtest/gtest.h>

#include "framework/core/event_component.h"
#include "host/startup/pre_load_component.h"
#include "host/startup/pre_load_events.h"
#include "startup_test.h"

namespace hearth {
namespace {

using testing::RunSetup;

class PreLoadProcedureTest : public testing::StartupTest {
 protected:
  static RunSetup Editor() {
    RunSetup setup;
    setup.editor_switch = true;
    return setup;
  }
  std::filesystem::path EditorAsset(const std::string& below) const {
    return out_folder() / tools::ContentBuilder::kEditorFolder / testing::kRoot / below;
  }
  std::string ListText() const {
    return engine::ReadFileText(EditorAsset("prefilelist.bytes")).value_or("<missing>");
  }
  // Records the preload events as the procedure's own handlers see them.
  void Record() {
    // The bus is looked up in the running application, so Record has to follow Start, and it has
    // to come before the frames that load assets, or the first events are lost.
    framework::EventComponent& bus = *ClientApp::Component<framework::EventComponent>();
    bus.Subscribe(
        PreLoadCompleteEventArgs::EventId(),
        framework::EventHandler([this](engine::Object*, framework::GameEventArgs& a) {
          auto& e = static_cast<PreLoadCompleteEventArgs&>(a);
          events_.push_back(std::to_string(e.Progress) + "/" + std::to_string(e.MaxProgress));
        }));
    bus.Subscribe(PreLoadAllCompleteEventArgs::EventId(),
                  framework::EventHandler([this](engine::Object*, framework::GameEventArgs&) {
                    events_.push_back("all");
                  }));
  }
  std::vector<std::string> events_;
};

TEST_F(PreLoadProcedureTest, LoadsTheListDecryptsTheScriptsAndChangesToTheLuaProcedure) {
  Build();
  Start(Editor());
  Record();
  ASSERT_TRUE(RunUntilProcedure("ProcedureLua"));
  // The built list names four assets, so Progress counts from 1 to 4 against a MaxProgress of 4,
  // and the all-complete event comes once, after the last of them.
  EXPECT_EQ(events_, (std::vector<std::string>{"1/4", "2/4", "3/4", "4/4", "all"}));
  EXPECT_EQ(StatusText(), "Waiting");
  EXPECT_TRUE(ProcedureOf<ProcedurePreLoad>().isDone);

  LuaComponent& lua = *ClientApp::Component<LuaComponent>();
  ASSERT_NE(lua.GetScripts("ui.login.Main"), nullptr);
  EXPECT_EQ(engine::ToString(*lua.GetScripts("ui.login.Main")), "return {name = 'login'}");
  EXPECT_EQ(Eval<int>("return MainRuns"), 1);
  PreLoadComponent& preload = *ClientApp::Component<PreLoadComponent>();
  // A decrypted script lives on only in the Lua host: the preload component has dropped the asset,
  // and its reference count is back at zero.
  EXPECT_EQ(preload.GetAsset(testing::kMainScript), nullptr) << "a script leaves at once";
  EXPECT_EQ(
      ClientApp::Component<framework::ResourceComponent>()->ReferenceCount(testing::kMainScript),
      0);
  // A launch script is preloaded but is no game script.
  ASSERT_NE(preload.GetAsset(testing::kLaunchScript), nullptr);
  EXPECT_EQ(lua.GetLaunchScripts("boot"), nullptr);
  ASSERT_NE(preload.GetAsset(testing::kShaders), nullptr);
  EXPECT_TRUE(preload.GetAsset(testing::kShaders)->shader_variants()->isWarmedUp());
  EXPECT_EQ(VersionLabel(), "ver.1_4_2");
}

struct ListFault {
  const char* name;
  std::function<std::string(const std::string& list)> change;  // empty: the list is removed
  const char* box;
  const char* logged;
};

class PreLoadListFaultTest : public PreLoadProcedureTest,
                             public ::testing::WithParamInterface<ListFault> {};

TEST_P(PreLoadListFaultTest, EndsInTheBoxThatQuitsAfterNamingTheProblem) {
  const ListFault& f = GetParam();
  Build();
  const std::string changed = f.change(ListText());
  // An empty result means no file at all, so a list that exists but is empty cannot be a case
  // here; AnEmptyListCompletesAtOnce covers it.
  if (changed.empty()) {
    std::filesystem::remove(EditorAsset("prefilelist.bytes"));
  } else {
    engine::WriteFileAtomic(EditorAsset("prefilelist.bytes"), changed);
  }
  Start(Editor());
  ASSERT_TRUE(RunUntilBox());
  EXPECT_EQ(BoxKind(), "OK");
  EXPECT_EQ(BoxText(), f.box);
  EXPECT_TRUE(LoggedError(f.logged)) << LogText();
  // A few more frames show that the procedure does not move on behind the box.
  RunFrames(5);
  EXPECT_EQ(Procedure(), "ProcedurePreLoad");
  ClickOk();
  RunFrames(2);
  EXPECT_TRUE(Quit());
  EXPECT_EQ(ExitCode(), ProcedureBase::kStartupFailedExitCode);
}

const std::string kScriptName = testing::kMainScript;

INSTANTIATE_TEST_SUITE_P(
    Faults, PreLoadListFaultTest,
    ::testing::Values(
        // The second line feed: a final one only ends the last line.
        ListFault{"EmptyLine", [](const std::string& l) { return l + "\n\n"; },
                  "Preload failed: prefilelist.bytes", "line 5 is empty"},
        ListFault{"CarriageReturns",
                  [](const std::string& l) {
                    std::string crlf;
                    for (char c : l) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                    return crlf;
                  },
                  "Preload failed: prefilelist.bytes", "line 1 holds a carriage return"},
        ListFault{"ListedTwice", [](const std::string& l) { return l + "\n" + kScriptName; },
                  "Preload failed: prefilelist.bytes",
                  "line 5 lists 'Assets/Game/BuildResources/Lua/main.bytes' again (first on "
                  "line 2)"},
        ListFault{"AnAssetThatIsNotThere",
                  [](const std::string& l) {
                    // The entry is well formed, so the list itself passes and the failure comes
                    // from loading the asset. That is why the box names the asset and not
                    // prefilelist.bytes.
                    return l + "\nAssets/Game/BuildResources/Configs/gone.bytes";
                  },
                  "Preload failed: Assets/Game/BuildResources/Configs/gone.bytes",
                  "cannot preload 'Assets/Game/BuildResources/Configs/gone.bytes' (NotExist)"},
        ListFault{"NoList", [](const std::string&) { return std::string(); },
                  "Preload failed: prefilelist.bytes", "cannot read the preload list"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreLoadProcedureTest, AnEmptyListCompletesAtOnce) {
  Build();
  engine::WriteFileAtomic(EditorAsset("prefilelist.bytes"), "");
  RunSetup setup = Editor();
  setup.stop_before_lua = true;
  Start(setup);
  Record();
  ASSERT_TRUE(RunUntil([&] { return ProcedureOf<ProcedurePreLoad>().isDone; }, "preload's end"));
  // The closing event may still be queued when isDone turns true; one more frame brings it to the
  // recording handler.
  RunFrames(1);
  EXPECT_EQ(events_, std::vector<std::string>{"all"});
  EXPECT_FALSE(BoxShown());
}

TEST_F(PreLoadProcedureTest, AScriptThatDoesNotDecryptStaysOutOfTheStoreAndIsNamed) {
  Build();
  RunSetup setup = Editor();
  setup.stop_before_lua = true;
  Start(setup);
  // The key is swapped before the frames that load the scripts run, so their decryption already
  // uses the wrong one.
  CryptUtility::SetABPassWord("another-key-16ch");  // not the key the content was built with
  ASSERT_TRUE(RunUntil([&] { return ProcedureOf<ProcedurePreLoad>().isDone; }, "preload's end"));
  EXPECT_TRUE(LoggedError(std::string("ProcedurePreLoad: cannot decrypt the script ") +
                          testing::kMainScript))
      << LogText();
  // A script that fails to decrypt does not hold up the preload, for isDone has turned true all
  // the same. Its asset stays in the preload component, where a decrypted script would have been
  // released.
  EXPECT_EQ(ClientApp::Component<LuaComponent>()->GetScripts("main"), nullptr);
  EXPECT_NE(ClientApp::Component<PreLoadComponent>()->GetAsset(testing::kMainScript), nullptr);
}

TEST(PreLoadListTest, TheListIsCutAtEveryLineFeedAndItsProblemsNameTheirLines) {
  EXPECT_EQ(ProcedurePreLoad::SplitList("a\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // A final line feed closes the last line; other empty lines stay, for ListProblems to name.
  EXPECT_EQ(ProcedurePreLoad::SplitList("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(ProcedurePreLoad::SplitList("a\n\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(ProcedurePreLoad::SplitList("\n"), (std::vector<std::string>{""}));
  EXPECT_TRUE(ProcedurePreLoad::SplitList("").empty());
  EXPECT_TRUE(ProcedurePreLoad::ListProblems({"a", "b", "c"}).empty());
  EXPECT_EQ(ProcedurePreLoad::ListProblems({"a", "", "b\r", "a", "a"}),
            (std::vector<std::string>{"line 2 is empty", "line 3 holds a carriage return: 'b'",
                                      "line 4 lists 'a' again (first on line 1)",
                                      "line 5 lists 'a' again (first on line 1)"}));
}

}  // namespace
}  // namespace hearth
