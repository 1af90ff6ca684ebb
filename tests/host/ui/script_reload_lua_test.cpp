// Hot reload of a window's script: real files in a temporary folder, watched with inotify by the
// Lua host the way `hearth --watch` watches ./Lua in the development entrance.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "window_test.h"

namespace hearth {
namespace {

using ::testing::HasSubstr;

// Opens a window on a watched script, rewrites the file on disk and checks what the running window
// does next. SetUp registers the first version in memory and then starts the watch; from there a
// change reaches the window only through the file. Changes are noticed while frames run, so each
// test waits with RunUntil for the new version or for a log line before it compares anything. The
// scripts report through their version and updates variables and through note(), which show which
// version's callbacks ran.
constexpr const char* kPrefix = "Assets/Game/BuildResources/Lua/";
// Joined to kPrefix this is the name the script is added under; joined to folder_ it is the file
// being watched. Scripts refer to it as 'ui.test.reloaded'.
constexpr const char* kFile = "ui/test/reloaded.bytes";

// Adds 1 per update, against 100 in the second version, so the growth over one frame tells which
// OnUpdate is bound.
constexpr const char* kFirst = R"(
  version = 1
  updates = 0
  function OnInit(d) note('init:' .. tostring(d)) end
  function OnUpdate() updates = updates + 1 end
)";
// OnReload has to copy updates from the old environment: this version never sets it itself, and
// OnUpdate would otherwise add to nil. OnInit leaves a note only to show up if a reload ran it
// again.
constexpr const char* kSecond = R"(
  version = 2
  function OnInit(d) note('init again') end
  function OnReload(old)
    updates = old.updates
    note('reload:' .. old.version .. ':' .. tostring(old.self == self))
  end
  function OnUpdate() updates = updates + 100 end
)";

class ScriptReloadLuaTest : public testing::WindowTest {
 protected:
  // The file is written before the watch starts and holds the same text as the added script, so
  // the first change to be noticed is one made by a test.
  void SetUp() override {
    WindowTest::SetUp();
    folder_ = dir_.path() / "Lua";
    Write(kFirst);
    const std::string text = kFirst;
    Lua().AddScripts(std::string(kPrefix) + kFile, engine::Bytes(text.begin(), text.end()));
    ASSERT_TRUE(Lua().WatchScripts(folder_, kPrefix));
  }
  LuaComponent& Lua() { return *ClientApp::Component<LuaComponent>(); }
  void Write(const std::string& text) { WriteWatched(kFile, text); }
  // Runs the code with the window's environment as its globals, so "version" means that window's
  // variable and not a global of the Lua state. The window must be open, since the result of
  // Logic(serial) is dereferenced.
  template <class R>
  R InWindow(int serial, const std::string& code) {
    return L().Run<R>(code, "=window", &Logic(serial)->environment().table());
  }
  int Open() {
    const int serial =
        Eval<int>("return ClientApp.UI:OpenUI('Bag', 'UI', UILuaData('ui.test.reloaded', 'kept'))");
    Settle();
    return serial;
  }
  // Counts the log lines that hold both "script reload: " and the fragment, which lets the tests
  // tell one report from a repeated one.
  int ReloadLines(std::string_view fragment) {
    int n = 0;
    for (const auto& line : log_) {
      n += line.message.find("script reload: ") != std::string::npos &&
                   line.message.find(fragment) != std::string::npos
               ? 1
               : 0;
    }
    return n;
  }

  std::filesystem::path folder_;
};

TEST_F(ScriptReloadLuaTest, AChangedFileRebindsTheOpenWindowKeepingItsObjectAndUserData) {
  const int serial = Open();
  UILogic* logic = Logic(serial);
  ASSERT_NE(logic, nullptr);
  // Gives the old version at least three updates, the lower bound checked on the carried count.
  Frames(3);
  ASSERT_EQ(InWindow<int>(serial, "return version"), 1);
  Write(kSecond);
  ASSERT_TRUE(RunUntil([&] { return InWindow<int>(serial, "return version") == 2; },
                       "the window running the new version"));
  EXPECT_EQ(Logic(serial), logic);  // the same host object, under the same self
  EXPECT_TRUE(InWindow<bool>(serial, "return self:GetPackageName() == 'Bag'"));
  ASSERT_TRUE(logic->luaData);
  EXPECT_EQ(logic->luaData->userData.As<std::string>(), "kept");
  // OnReload saw the old environment and carried its count over; OnInit did not run again.
  EXPECT_EQ(notes(), "init:kept,reload:1:true");
  // The new OnUpdate may already have run during the wait, so only a lower bound is certain: three
  // old updates and one new one would make 103. The exact step of 100 is checked over the single
  // frame that follows.
  const int carried = InWindow<int>(serial, "return updates");
  EXPECT_GE(carried, 3);
  Frames(1);
  EXPECT_EQ(InWindow<int>(serial, "return updates"), carried + 100);
  EXPECT_EQ(ReloadLines("reloaded, 1 object(s) rebound"), 1) << LogText();
}

TEST_F(ScriptReloadLuaTest, ABrokenEditKeepsTheOldVersionAndIsReportedOnce) {
  const int serial = Open();
  Write("version = 3\nfunction OnUpdate(\n");
  ASSERT_TRUE(RunUntil([&] { return ReloadLines("the loaded version stays") > 0; },
                       "the broken edit reported"));
  Write("version = 3\nfunction OnUpdate(\n");  // saved again unchanged
  Frames(30);
  EXPECT_EQ(ReloadLines("the loaded version stays"), 1) << LogText();
  EXPECT_EQ(ReloadLines("reloaded.bytes: ui.test.reloaded:3:"), 1) << LogText();  // file, line
  EXPECT_EQ(InWindow<int>(serial, "return version"), 1);
  const int before = InWindow<int>(serial, "return updates");
  Frames(2);
  EXPECT_EQ(InWindow<int>(serial, "return updates"), before + 2);  // the old callbacks run on
  // Once fixed, the edit goes in.
  Write(kSecond);
  ASSERT_TRUE(RunUntil([&] { return InWindow<int>(serial, "return version") == 2; },
                       "the fixed edit reloaded"));
}

TEST_F(ScriptReloadLuaTest, ADeletedFileKeepsTheLoadedVersionRunning) {
  const int serial = Open();
  // Only the file goes; the version already loaded stays in memory and the window keeps running
  // it.
  std::filesystem::remove(folder_ / kFile);
  ASSERT_TRUE(RunUntil([&] { return ReloadLines("is gone") > 0; }, "the deletion noticed"));
  Frames(3);
  EXPECT_EQ(InWindow<int>(serial, "return version"), 1);
  EXPECT_TRUE(IsOpen(serial));
  // Written back (as editors that save by deleting first do), it reloads.
  Write(kSecond);
  ASSERT_TRUE(RunUntil([&] { return InWindow<int>(serial, "return version") == 2; },
                       "the file written back reloaded"));
}

// Covers a module that no window runs: its reload line reports 0 objects rebound, and the change
// shows only through a new require.
TEST_F(ScriptReloadLuaTest, ARequiredModuleIsRequiredAgain) {
  const std::string module = "return { answer = 1 }";
  Lua().AddScripts(std::string(kPrefix) + "game/config.bytes",
                   engine::Bytes(module.begin(), module.end()));
  Lua().InitLua();
  Exec("config = require('game.config')");
  const auto file = folder_ / "game/config.bytes";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "return { answer = 42 }";
  // Calls require afresh on each try, because the old table is never changed in place; the global
  // config still holds answer 1 afterwards.
  ASSERT_TRUE(RunUntil([&] { return Eval<int>("return require('game.config').answer") == 42; },
                       "the module required again"));
  EXPECT_EQ(Eval<int>("return config.answer"), 1);  // what a script kept is its own business
  EXPECT_EQ(ReloadLines("config.bytes reloaded, 0 object(s) rebound"), 1) << LogText();
}

}  // namespace
}  // namespace hearth
