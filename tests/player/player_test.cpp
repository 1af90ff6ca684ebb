/*
 * Drives a headless Player from its options to its exit code and checks what comes out: the code,
 * the failure text, the trace, the story, the log and files written by the game's Lua scripts. The
 * fixture moves the process into a scratch folder; a test writes scripts there, adjusts a
 * PlayerOptions, then calls Boot and either Run or single engine frames. Scripts must be on disk
 * before start-up reads them. The working directory is shared by the whole process, so two of
 * these tests cannot run at once in one process.
 */
#include "player/player.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/files.h"
#include "framework/resource/resource_component.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "lua/lua_bridge.h"
#include "player/exit_code.h"
#include "support/test_engine.h"

namespace hearth::player {
namespace {

// Runs the player from a scratch working directory holding a development script folder.
class PlayerTest : public ::testing::Test {
 protected:
  // The Lua folder has to exist under the working directory because the options name no script
  // path. The old directory is saved first, since TearDown needs it to undo the move.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_.path() / "Lua");
    std::filesystem::current_path(dir_.path());
  }
  // Runs before the fixture's members are destroyed, so the process has left the scratch folder by
  // the time dir_ goes away.
  void TearDown() override { std::filesystem::current_path(previous_); }

  // Creates missing subfolders, so "util/helper.bytes" works directly. Writing the same path again
  // replaces the old text, which the table-driven tests use to change a script between cases.
  // Binary mode keeps line ends exactly as given; the list tests depend on a "\r" arriving
  // unchanged.
  void Script(const std::string& path, const std::string& text) {
    const auto file = dir_.path() / "Lua" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Writes the list of script files that start-up reads, one file name to a line. A test that runs
  // scripts needs this as well as the scripts themselves.
  void List(const std::string& text) { Script("prefileList.bytes", text); }

  // The common starting point: the demo's game folder, but with saved files kept in the scratch
  // folder and the development entrance chosen, so the scripts written by the test are the ones
  // that run. Tests change single fields from here. The frame limit bounds Run only; a test that
  // calls RunFrame itself counts its own frames.
  PlayerOptions Options(std::int64_t frames = 30) {
    PlayerOptions o;
    o.data_path = HEARTH_SOURCE_DIR "/demo";
    o.persistent_path = (dir_.path() / "persistent").string();
    o.frames = frames;
    o.quiet = true;
    o.entrance = "development";
    return o;
  }

  // Holds the scripts, logs and persistent files of one test, so no test sees what another wrote.
  testing::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(PlayerTest, TheDemoStartSceneFillsTheRegistryAndEntersTheLaunchChain) {
  PlayerOptions o = Options(3);
  // Without an entrance in the options the start scene's own choice applies, which is how the
  // trace comes to show ProcedureLaunch.
  o.entrance.clear();
  Player player(o);
  ASSERT_TRUE(player.Boot());
  // Three frames are too few for any start-up to finish.
  EXPECT_EQ(player.Run(), ExitCode::kStartupFailed);
  // Boot succeeded, so the failure comes from the frame limit: all three frames were run before
  // the player gave up.
  EXPECT_EQ(player.frames_run(), 3);
  const std::string trace = player.Trace();
  EXPECT_NE(trace.find("platform:    LinuxPlayer"), std::string::npos) << trace;
  EXPECT_NE(trace.find("registry:    26 of 26 filled:"), std::string::npos) << trace;
  // The names are matched as one string, so their order counts as well as their presence. Adding,
  // removing or moving a component changes this text and the count checked above.
  EXPECT_NE(
      trace.find("Base DataNode DataTable Debugger Download Entity Event Fsm Localization Network "
                 "ObjectPool Procedure Resource Scene Setting Sound UI WebRequest Lua UINative "
                 "Timer UIPackage PreLoad QualitySetting SDK CustomResource"),
      std::string::npos)
      << trace;
  EXPECT_NE(trace.find("procedure ProcedureLaunch"), std::string::npos) << trace;
  EXPECT_NE(trace.find("start-up did not finish within 3 frames"), std::string::npos) << trace;
}

// The game folder's project settings name layers, add tags and set the layer matrix before the
// start scene loads; a bad file stops the start and names itself.
TEST_F(PlayerTest, TheGameFolderProjectSettingsAreReadBeforeTheStartScene) {
  const auto game = dir_.path() / "game";
  // Works on a copy, because the test writes its own settings file into the game folder and must
  // leave the demo in the source tree alone.
  std::filesystem::copy(HEARTH_SOURCE_DIR "/demo", game, std::filesystem::copy_options::recursive);
  const auto settings = game / engine::kProjectSettingsFile;
  std::ofstream(settings) << R"({"layers": {"8": "Enemy"}, "tags": ["Boss"],
                                 "ignoreLayerCollisions": [["Enemy", "Default"]]})";
  PlayerOptions o = Options(3);
  o.data_path = game.string();
  {
    // The inner block destroys this player before the settings are rewritten and a second player
    // boots from the same folder.
    Player player(o);
    ASSERT_TRUE(player.Boot()) << player.failure();
    EXPECT_EQ(player.engine().layers().NameToLayer("Enemy"), 8);
    EXPECT_TRUE(player.engine().tags().Has("Boss"));
    // The file names the pair as Enemy and Default; here it is asked for by number and in the
    // other order, 0 then 8. The names must therefore be resolved to layers and the matrix must
    // hold in both directions.
    EXPECT_TRUE(player.engine().physics().GetIgnoreLayerCollision(0, 8));
  }
  // Replaces the good settings with a name for layer 3, which is refused. The failure has to give
  // the file and the key, "layers.3", so that the user can find the entry.
  std::ofstream(settings) << R"({"layers": {"3": "Enemy"}})";
  Player player(o);
  EXPECT_FALSE(player.Boot());
  EXPECT_EQ(player.exit_code(), ExitCode::kStartupFailed);
  EXPECT_NE(player.failure().find("project-settings.json: layers.3"), std::string::npos)
      << player.failure();
}

// --mute opens nothing yet keeps every sound's bookkeeping; otherwise the headless player mixes
// into SDL's dummy driver (unless the environment names a driver).
TEST_F(PlayerTest, MuteKeepsTheSoundsBookkeepingWithoutADevice) {
  // 4800 samples in one channel at 48000 Hz last 0.1 s, the length the ticks below are measured
  // against.
  auto clip =
      engine::AudioClip::FromSamples("beep", std::vector<std::int16_t>(4800, 1000), 1, 48000);
  ASSERT_TRUE(clip);
  PlayerOptions o = Options(3);
  o.mute = true;
  {
    Player player(o);
    // The audio system is reachable as soon as the player is constructed; neither half of this
    // test calls Boot.
    engine::Audio& audio = engine::Audio::Of(player.engine());
    EXPECT_TRUE(audio.muted());
    const engine::VoiceId id = audio.Play({.clip = *clip});
    EXPECT_NE(id, 0);
    EXPECT_EQ(audio.capture(), nullptr) << "nothing was opened";
    // Time moves only by these ticks: after 0.05 s the voice is halfway through the clip, and the
    // next 0.1 s brings the total to 0.15 s, past its end at 0.1 s.
    audio.Tick(0.05);
    EXPECT_NEAR(audio.Time(id), 0.05, 1e-4);
    audio.Tick(0.1);
    EXPECT_FALSE(audio.Exists(id)) << "a 0.1 s clip ends on time";
  }
  o.mute = false;
  Player player(o);
  engine::Audio& audio = engine::Audio::Of(player.engine());
  EXPECT_FALSE(audio.options().muted);
  // A driver named in the environment takes precedence, so the dummy driver can be expected only
  // when the variable is unset.
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
    EXPECT_EQ(audio.options().driver, "dummy");
    EXPECT_TRUE(audio.Open());
  }
}

TEST_F(PlayerTest, DevelopmentEntranceRunsMainAndCallsOnGameUpdateEveryFrame) {
  Script("main.bytes", R"(
    local helper = require("util.helper")
    updates = 0
    function OnGameUpdate(dt, real) updates = updates + 1; last = helper.twice(dt) end)");
  // The file lies in a subfolder, is listed with a backslash and is required with a dot. All three
  // spellings have to lead to the same script.
  Script("util/helper.bytes", "return { twice = function(x) return 2 * x end }");
  List("main.bytes\nutil\\helper.bytes");
  PlayerOptions o = Options(10);
  // The helper doubles the frame time, so 0.25 gives exactly the 0.5 expected below.
  o.frame_time = 0.25;
  Player player(o);
  ASSERT_TRUE(player.Boot());
  // Steps the frames directly instead of calling Run, then reads the globals from the still living
  // Lua environment.
  for (int i = 0; i < 10; ++i) player.engine().RunFrame();
  lua::State& lua = *ClientApp::Component<LuaComponent>()->Env();
  // The first frame starts the components; the entrance runs at its end, main on the next.
  EXPECT_EQ(lua.GetGlobal<int>("updates"), 8);
  EXPECT_DOUBLE_EQ(lua.GetGlobal<double>("last"), 0.5);
  EXPECT_NE(ClientApp::Component<LuaComponent>()->GetScripts("util.helper"), nullptr);
}

// Two players run the same script for the same number of frames and must add up the same game
// time. This fails if frame times come from the wall clock or if state is carried over from one
// player to the next.
TEST_F(PlayerTest, TheSameRunIsRepeatable) {
  Script("main.bytes", R"(
    t = 0
    function OnGameUpdate(dt) t = t + dt end
    function OnApplicationQuit() end)");
  List("main.bytes");
  // The player is local to the lambda, so the first is gone before the second starts. The sum is
  // read out while its player still exists.
  auto run = [&] {
    Player player(Options(20));
    EXPECT_TRUE(player.Boot());
    for (int i = 0; i < 20; ++i) player.engine().RunFrame();
    return ClientApp::Component<LuaComponent>()->Env()->GetGlobal<double>("t");
  };
  const double first = run();
  EXPECT_GT(first, 0);
  // An exact comparison of doubles on purpose: even a tiny difference in one frame's time would
  // show in the sum.
  EXPECT_EQ(first, run());
}

TEST_F(PlayerTest, AnErrorInMainEndsABatchRunWithAFailureCode) {
  // The error is on the script's second line, because indexing a nil value fails there; the log
  // must point to "main:2".
  Script("main.bytes", "local x = nil\nx.field = 1\n");
  List("main.bytes");
  PlayerOptions o = Options(30);
  o.log_file = (dir_.path() / "run.log").string();
  Player player(o);
  ASSERT_TRUE(player.Boot());
  EXPECT_EQ(player.Run(), 1);
  // The run has to stop at the error and not idle on until its limit of 30 frames.
  EXPECT_LT(player.frames_run(), 30);
  // The player is still alive here, so the error text must have reached the file by the time Run
  // returns.
  const auto log = engine::ReadFileText(o.log_file);
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("the main script failed"), std::string::npos) << *log;
  EXPECT_NE(log->find("main:2"), std::string::npos) << *log;  // message names the script line
  EXPECT_NE(log->find("stack traceback"), std::string::npos) << *log;
}

TEST_F(PlayerTest, AListLineThatNamesNoFileIsReportedByLineNumber) {
  struct Case {
    const char* list;
    const char* expected;
  };
  // Lines are counted from 1 and split at the line feed alone. A carriage return therefore stays
  // part of the file name and is printed as a visible \r, while a blank line counts as an entry
  // that names nothing.
  const Case cases[] = {
      {"main.bytes\n\nother.bytes", "line 2: no readable script file for an empty line"},
      {"main.bytes\r\nother.bytes", "line 1: no readable script file for 'main.bytes\\r'"},
      {"main.bytes\nmissing.bytes", "line 2: no readable script file for 'missing.bytes'"},
      // A final line feed ends the last line; the second is an empty line.
      {"main.bytes\n\n", "line 2: no readable script file for an empty line"},
  };
  // Both scripts exist and are harmless, so the list is the only thing that can stop a case.
  Script("main.bytes", "function OnGameUpdate() end");
  Script("other.bytes", "");
  for (const auto& c : cases) {
    List(c.list);
    PlayerOptions o = Options(5);
    o.log_file = (dir_.path() / "list.log").string();
    // The cases share one log path. Removing the old file ensures that a message found below was
    // written by this case.
    std::filesystem::remove(o.log_file);
    Player player(o);
    ASSERT_TRUE(player.Boot());
    EXPECT_EQ(player.Run(), 1) << c.list;
    const auto log = engine::ReadFileText(o.log_file);
    ASSERT_TRUE(log);
    EXPECT_NE(log->find(c.expected), std::string::npos) << *log;
  }
}

TEST_F(PlayerTest, HowTheRunEndsDecidesTheExitCode) {
  struct Case {
    const char* what;
    const char* main;
    std::int64_t frames;
    int expected;
    const char* failure;
  };
  // Pairs the ways a run can end with a code. A quit, a frame limit after main and os.exit(true)
  // count as success; os.exit(5) passes its number through; ending before main is done is a
  // start-up failure. With a limit of 1 frame the entrance has been entered but main has not yet
  // run, so the text still names ProcedurePCLua.
  const Case cases[] = {
      {"quit from the game", "function OnGameUpdate() ClientApp.Quit() end", 50, ExitCode::kQuit,
       ""},
      {"frame limit after main", "function OnGameUpdate() end", 5, ExitCode::kQuit, ""},
      {"quit while main runs", "ClientApp.Quit()", 50, ExitCode::kQuit, ""},
      {"os.exit(true) from the game", "function OnGameUpdate() os.exit(true) end", 50,
       ExitCode::kQuit, ""},
      {"os.exit(5) from the game", "function OnGameUpdate() os.exit(5) end", 50, 5,
       "the game quit with exit code 5"},
      {"frame limit before main", "function OnGameUpdate() end", 1, ExitCode::kStartupFailed,
       "start-up did not finish within 1 frames (still in ProcedurePCLua)"},
      {"main fails", "error('boom')", 50, ExitCode::kStartupFailed,
       "start-up failed: the main script failed: "},
  };
  List("main.bytes");
  for (const Case& c : cases) {
    Script("main.bytes", c.main);
    Player player(Options(c.frames));
    ASSERT_TRUE(player.Boot()) << c.what;
    EXPECT_EQ(player.Run(), c.expected) << c.what;
    // An empty expected text is found in any string, so for the successful cases this check says
    // nothing; the next one requires their failure to be empty.
    EXPECT_NE(player.failure().find(c.failure), std::string::npos)
        << c.what << ": " << player.failure();
    EXPECT_EQ(player.failure().empty(), c.expected == ExitCode::kQuit) << c.what;
    EXPECT_NE(player.Trace().find("exit code:   " + std::to_string(c.expected)), std::string::npos);
  }
}

TEST_F(PlayerTest, SceneFieldsFromTheOptionsReachTheComponentsBeforeTheyStart) {
  PlayerOptions o = Options(3);
  // Uses the component and field names of the start scene, with the value given as text that must
  // become the integer 7.
  o.scene_fields = {"ResourceComponent.m_UpdateRetryCount=7"};
  o.resource_mode = "updatable";
  o.content = "http://127.0.0.1:1/game";
  Player player(o);
  ASSERT_TRUE(player.Boot());
  // No frame has run yet, and components start in the first one, so the values read here are those
  // the components will start with.
  auto* resource = framework::GetComponent<framework::ResourceComponent>(player.engine());
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->m_UpdateRetryCount, 7);
  EXPECT_EQ(resource->m_ResourceMode, static_cast<int>(framework::ResourceMode::Updatable));
  EXPECT_EQ(resource->m_UpdatePrefixUri, "http://127.0.0.1:1/game");
}

TEST_F(PlayerTest, OptionsTheStartSceneCannotTakeFailBootAsAUsageError) {
  struct Case {
    const char* what;
    PlayerOptions options;
    const char* expected;
  };
  // Builds the options of one case: the usual defaults with a single change applied by the given
  // function, so a refusal can be traced to that change.
  auto with = [this](auto set) {
    PlayerOptions o = Options(3);
    set(o);
    return o;
  };
  // The inputs cover both shape and range: a missing time, an unknown key, a negative or
  // unreadable time, a missing end point, a coordinate of 1.5 outside 0..1, two axes instead of
  // three and a duration of 0. The expected texts are fragments that name the switch or the value
  // at fault.
  const Case cases[] = {
      {"an unknown field",
       with([](PlayerOptions& o) { o.scene_fields = {"ResourceComponent.m_Nope=1"}; }),
       "--set ResourceComponent.m_Nope"},
      {"an unknown procedure", with([](PlayerOptions& o) { o.entrance = "ProcedureNowhere"; }),
       "this player has no procedure 'ProcedureNowhere'"},
      {"a press without a time", with([](PlayerOptions& o) { o.presses = {"Escape"}; }),
       "--press expects KEY@SECONDS"},
      {"a press of no key", with([](PlayerOptions& o) { o.presses = {"Nokey@1"}; }),
       "--press: no key named 'Nokey'"},
      {"a press before the start", with([](PlayerOptions& o) { o.presses = {"Escape@-1"}; }),
       "--press expects KEY@SECONDS"},
      {"a press at no time", with([](PlayerOptions& o) { o.presses = {"Escape@soon"}; }),
       "--press expects KEY@SECONDS"},
      {"a drag without a duration", with([](PlayerOptions& o) { o.drags = {"0.1,0.1>0.2,0.2@1"}; }),
       "--drag expects X1,Y1>X2,Y2@SECONDS+DURATION"},
      {"a drag of one point", with([](PlayerOptions& o) { o.drags = {"0.1,0.1@1+1"}; }),
       "--drag expects"},
      {"a drag off the screen", with([](PlayerOptions& o) { o.drags = {"0.1,0.1>1.5,0.2@1+1"}; }),
       "--drag: points are screen fractions 0..1"},
      {"a tilt of two axes", with([](PlayerOptions& o) { o.tilts = {"0.1,0.2@1+1"}; }),
       "--tilt expects X,Y,Z@SECONDS+DURATION"},
      {"a tilt for no time", with([](PlayerOptions& o) { o.tilts = {"0.1,0.2,0@1+0"}; }),
       "--tilt expects"},
      {"an unreadable SDK script", with([this](PlayerOptions& o) {
         o.platform = "Android";
         o.sdk_script = (dir_.path() / "missing.json").string();
       }),
       "the SDK script was refused"},
  };
  for (const Case& c : cases) {
    Player player(c.options);
    EXPECT_FALSE(player.Boot()) << c.what;
    // The code tells a mistake in the options from a broken game folder, which ends with
    // kStartupFailed instead.
    EXPECT_EQ(player.exit_code(), ExitCode::kUsage) << c.what;
    EXPECT_NE(player.failure().find(c.expected), std::string::npos)
        << c.what << ": " << player.failure();
  }
}

TEST_F(PlayerTest, PressedKeysReachTheGameOneFrameEachCountedFromMain) {
  // The script notes the frame count when main runs and records key presses relative to it. The
  // result is saved on quit, so the file appears only if the game hears the end of the run.
  Script("main.bytes", R"(
    local start = Time.frameCount
    local downs, held = {}, 0
    function OnGameUpdate()
      if Input.GetKeyDown(KeyCode.Escape) then downs[#downs + 1] = Time.frameCount - start end
      if Input.GetKey(KeyCode.Space) then held = held + 1 end
    end
    function OnApplicationQuit()
      AssetUtility.SaveFile("keys.txt", table.concat(downs, ",") .. ";" .. held)
    end)");
  List("main.bytes");
  PlayerOptions o = Options(20);
  o.frame_time = 0.25;  // exact in binary, so the seconds below are whole frames
  // At 0.25 s a frame, 1.0 s is 4 frames and the press is seen in the frame after them, 5; 2.0 s
  // gives 8 + 1 = 9. The entries are not in order of time, and Space at 0.5 s must still arrive.
  o.presses = {"Escape@1.0", "Space@0.5", "Escape@2.0"};
  Player player(o);
  ASSERT_TRUE(player.Boot());
  EXPECT_EQ(player.Run(), ExitCode::kQuit);
  const auto keys = engine::ReadFileText(dir_.path() / "persistent/keys.txt");
  ASSERT_TRUE(keys) << player.Trace();
  // Four frames after main the first escape, four more the second; space is held for one frame.
  EXPECT_EQ(*keys, "5,9;1") << player.story().Text();
  EXPECT_TRUE(player.story().Mentions("key Space pressed (headless input)"));
}

TEST_F(PlayerTest, DragsAndTiltsReachTheGameAsATouchAndGyroscopeRates) {
  // Records a line for each frame in which a touch exists or the gyroscope turns. The frame
  // numbers thus show when an input starts and also that it stops.
  Script("main.bytes", R"(
    local start = Time.frameCount
    local seen = {}
    function OnGameUpdate()
      local f = Time.frameCount - start
      if Input.touchCount > 0 then
        local t = Input.GetTouch(0)
        seen[#seen + 1] = string.format("%d:touch %d %d %d %d", f, t.fingerId, t.position.x,
          t.position.y, t.phase)
      end
      local r = Input.gyro.rotationRate
      if r.x ~= 0 then seen[#seen + 1] = string.format("%d:gyro %.1f", f, r.x) end
    end
    function OnApplicationQuit() AssetUtility.SaveFile("input.txt", table.concat(seen, ",")) end)");
  List("main.bytes");
  PlayerOptions o = Options(14);
  o.frame_time = 0.25;
  // The drag starts at 0.5 s, which is frame 2 + 1 = 3, and its 0.5 s cover two frame steps: x is
  // at a quarter of the width in frame 3, half in frame 4 and three quarters in frame 5.
  o.drags = {"0.25,0.5>0.75,0.5@0.5+0.5"};
  // The tilt starts at 2 s, frame 8 + 1 = 9, and lasts 0.5 s, so the rate is seen in frames 9 and
  // 10 and is zero again afterwards.
  o.tilts = {"0.5,0,0@2+0.5"};
  Player player(o);
  ASSERT_TRUE(player.Boot());
  player.Run();
  const auto seen = engine::ReadFileText(dir_.path() / "persistent/input.txt");
  ASSERT_TRUE(seen) << player.Trace();
  // The screen's origin is at the bottom left for the engine: y 0.5 of 600 is 300 either way.
  const int w = player.engine().screen().width();
  const int h = player.engine().screen().height();
  const std::string expected = fmt::format(
      "3:touch 9 {0} {1} 0,4:touch 9 {2} {1} 1,5:touch 9 {3} {1} 3,9:gyro 0.5,10:gyro 0.5", w / 4,
      h / 2, w / 2, 3 * w / 4);
  EXPECT_EQ(*seen, expected) << player.story().Text();
  EXPECT_TRUE(player.story().Mentions("touch dragged from"));
  EXPECT_TRUE(player.story().Mentions("gyroscope turned at (0.5, 0, 0) rad/s for 0.5 s"));
}

// Generates the reference from the player's script interface and compares it with the committed
// one. Any change to that interface makes this fail until the document is generated again.
TEST_F(PlayerTest, TheScriptApiReferenceInDocsIsCurrent) {
  Player player(Options(1));
  const std::string file = HEARTH_SOURCE_DIR "/docs/scripting.md";
  // Writes into the scratch folder, so running the test never alters the committed document.
  ASSERT_EQ(WriteScriptApi(player, (dir_.path() / "scripting.md").string()), 0);
  const auto expected = engine::ReadFileText(dir_.path() / "scripting.md");
  const auto committed = engine::ReadFileText(file);
  ASSERT_TRUE(committed) << file << " is missing: run ./dev docs";
  // Compared inside EXPECT_TRUE, so a mismatch prints the short hint and not both documents in
  // full.
  EXPECT_TRUE(*committed == *expected) << file << " is out of date: run ./dev docs";
}

TEST_F(PlayerTest, AMissingStartSceneFailsBootWithAReason) {
  PlayerOptions o = Options(1);
  o.data_path = (dir_.path() / "nowhere").string();
  // The reason is looked for in the log file, which must be written even though Run is never
  // called and the options ask for quiet.
  o.log_file = (dir_.path() / "boot.log").string();
  Player player(o);
  EXPECT_FALSE(player.Boot());
  EXPECT_NE(engine::ReadFileText(o.log_file)->find("cannot read the start scene"),
            std::string::npos);
}

TEST_F(PlayerTest, FailOnScriptErrorEndsTheRunThroughTheQuitPathWithItsOwnCode) {
  // The error comes from a timer callback and not from main itself, so it must not be reported as
  // a failed start. The quit handler leaves a file in the working directory as proof that it ran.
  Script("main.bytes", R"(
    ClientApp.Timer.helper:add(100, 0, function() error('timer went wrong') end)
    function OnApplicationQuit() io.open('quit-heard', 'w'):close() end
  )");
  List("main.bytes");
  PlayerOptions o = Options(120);
  o.fail_on_script_error = true;
  Player player(o);
  ASSERT_TRUE(player.Boot());
  EXPECT_EQ(player.Run(), ExitCode::kScriptError);
  EXPECT_LT(player.frames_run(), 120);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "quit-heard"));  // the game heard the quit
  EXPECT_NE(player.failure().find("timer went wrong"), std::string::npos) << player.failure();
  EXPECT_TRUE(player.story().Mentions("--fail-on-script-error ends the run"))
      << player.story().Text();
  EXPECT_NE(player.Trace().find("exit code:   4"), std::string::npos) << player.Trace();
  // Without the switch the same run goes on to its frame limit.
  o.fail_on_script_error = false;
  // Run is called on this second player without a Boot before it and still has to reach all 40
  // frames.
  o.frames = 40;
  Player relaxed(o);
  EXPECT_EQ(relaxed.Run(), ExitCode::kQuit);
  EXPECT_EQ(relaxed.frames_run(), 40);
}

TEST_F(PlayerTest, StartUpReportsWhereItsTimeWentInTheLogAndTheStory) {
  Script("main.bytes", "started = true\n");
  List("main.bytes");
  PlayerOptions o = Options(10);
  Player player(o);
  ASSERT_TRUE(player.Boot());
  EXPECT_EQ(player.Run(), ExitCode::kQuit);
  // Only the fixed wording is matched, since the measured times differ from run to run.
  for (const char* part :
       {"start-up took", "procedure ProcedurePCLua:", "procedure ProcedureLua:",
        "registration of the script interface:", "the main script", "compiling of the scripts"}) {
    EXPECT_TRUE(player.story().Mentions(part)) << part << "\n" << player.story().Text();
  }
}

TEST_F(PlayerTest, WatchIsRefusedOutsideTheDevelopmentEntrance) {
  Script("main.bytes", "x = 1\n");
  List("main.bytes");
  for (const char* entrance : {"launch", "development"}) {
    PlayerOptions o = Options(5);
    o.entrance = entrance;
    o.watch = true;
    // Each entrance gets its own log, so a message from the first run cannot satisfy the check on
    // the second.
    o.log_file = (dir_.path() / (std::string(entrance) + ".log")).string();
    {
      Player player(o);
      ASSERT_TRUE(player.Boot());
      player.Run();
    }  // the log file is complete once the player is gone
    const auto log = engine::ReadFileText(o.log_file);
    ASSERT_TRUE(log);
    const bool development = std::string(entrance) == "development";
    // The two checks compare presence with expectation, so each entrance must show its own message
    // and must not show the other's.
    EXPECT_EQ(log->find("--watch is ignored") != std::string::npos, !development) << *log;
    EXPECT_EQ(log->find("script reload: watching") != std::string::npos, development) << *log;
  }
}

}  // namespace
}  // namespace hearth::player
