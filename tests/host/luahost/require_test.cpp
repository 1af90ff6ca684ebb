// `require` and the script store as libraries written for the stand-alone interpreter expect
// them: a package's init script, a byte-order mark and a "#" first line, the missing module's
// message, the searchers each entrance leaves, and os.exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/files.h"
#include "host/script_test.h"

namespace hearth {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kGameKeys = "Assets/Game/BuildResources/Lua/";
constexpr const char* kLaunchKeys = "Assets/Game/BuildResources/LaunchLua/";

class RequireTest : public testing::ScriptTest {
 protected:
  LuaComponent& Lua() { return *ClientApp::Component<LuaComponent>(); }
  void Store(const std::string& key, const std::string& text) {
    Lua().AddScripts(key, engine::ToBytes(text));
  }
  void StoreGame(const std::string& path, const std::string& text) {
    Store(kGameKeys + path + ".bytes", text);
  }
};

// A package laid out as folder/init with siblings it finds through its own name (`...`), the
// way libraries written for the stand-alone interpreter do.
TEST_F(RequireTest, APackageIsItsFoldersInitScriptAfterTheModuleItself) {
  Boot();
  Lua().InitLua();
  StoreGame("vendor/inspect/init", R"(
    local here = ...
    local format = require(here .. ".format")
    return {inspect = function(v) return format.brackets(tostring(v)) end, name = here})");
  StoreGame("vendor/inspect/format", "return {brackets = function(s) return '<' .. s .. '>' end}");
  StoreGame("both", "return 'the module'");
  StoreGame("both/init", "return 'the init script'");
  StoreGame("broken/init", "local x = 1\nerror('init failed')");
  EXPECT_EQ(Eval<std::string>("return require('vendor.inspect').inspect(5)"), "<5>");
  EXPECT_EQ(Eval<std::string>("return require('vendor.inspect').name"), "vendor.inspect");
  EXPECT_TRUE(Eval<bool>("return package.loaded['vendor.inspect'] == require('vendor.inspect')"));
  EXPECT_EQ(Eval<std::string>("return require('both')"), "the module");
  EXPECT_THAT(ErrorOf("require('broken')"), StartsWith("broken.init:2: init failed"));
  EXPECT_TRUE(Logged("fn: vendor.inspect"));
}

TEST_F(RequireTest, AMissingModuleNamesTheStoreKeysFirstThenEveryOtherPlace) {
  Boot();
  Lua().InitLua();
  Lua().InitLaunchLua();
  const std::string error = ErrorOf("require('ui.gone')");
  EXPECT_THAT(error,
              StartsWith(std::string("test:1: module 'ui.gone' not found:") + "\n\tno script '" +
                         kGameKeys + "ui/gone.bytes' in the script store" + "\n\tno script '" +
                         kGameKeys + "ui/gone/init.bytes' in the script store" + "\n\tno script '" +
                         kLaunchKeys + "ui/gone.bytes' in the script store" + "\n\tno script '" +
                         kLaunchKeys + "ui/gone/init.bytes' in the script store" +
                         "\n\tno field package.preload['ui.gone']\n\tno file '"))
      << error;
  EXPECT_THAT(error, HasSubstr("ui/gone.lua'"));
  EXPECT_THAT(error, HasSubstr("ui/gone.so'"));
  // The main script's failure carries the same message.
  try {
    Lua().StartLua("main");
    ADD_FAILURE() << "no error";
  } catch (const lua::Error& e) {
    EXPECT_THAT(e.what(), HasSubstr(std::string("module 'main' not found:\n\tno script '") +
                                    kGameKeys + "main.bytes' in the script store"));
  }
}

// The line numbers of errors match the file: the "#" line still counts as line 1.
TEST_F(RequireTest, StoredScriptsSkipAByteOrderMarkAndAHashFirstLine) {
  Boot();
  Lua().InitLua();
  StoreGame("main", "\xEF\xBB\xBF#!/usr/bin/env lua\nlocal tool = require('tool')\nstarted = true");
  StoreGame("tool",
            "#!/usr/bin/lua\n\nlocal t = {}\nfunction t.fail() error('line four') end\n"
            "return t");
  Lua().StartLua("main");
  EXPECT_TRUE(Eval<bool>("return started"));
  EXPECT_EQ(ErrorOf("require('tool').fail()"), "tool:4: line four");
}

TEST_F(RequireTest, OsExitQuitsThroughClientAppQuitWithItsCode) {
  struct Case {
    const char* call;
    int exit_code;
  };
  const Case cases[] = {{"os.exit()", 0},   {"os.exit(true)", 0}, {"os.exit(false)", 1},
                        {"os.exit(7)", 7},  {"os.exit(0)", 0},    {"os.exit(3, true)", 3},
                        {"os.exit(-2)", -2}};
  for (const Case& c : cases) {
    Boot();
    Exec("function OnApplicationQuit() quit_seen = true end");
    // The interpreter goes on: the call returns, and the run ends at the end of the frame.
    Exec(std::string(c.call) + "; after = true");
    EXPECT_TRUE(Eval<bool>("return after")) << c.call;
    const engine::Application& app = engine_->application();
    EXPECT_TRUE(app.quit_requested()) << c.call;
    EXPECT_EQ(app.exit_code(), c.exit_code) << c.call;
    EXPECT_TRUE(Logged("Shutdown framework")) << c.call;  // ClientApp.Quit's path
    auto keep = Lua().shared_env();
    EXPECT_FALSE(engine_->RunFrame()) << c.call;
    EXPECT_TRUE(keep->GetGlobal<bool>("quit_seen")) << c.call;
    TearDown();
    SetUp();
  }
}

TEST_F(RequireTest, OsExitRefusesCodesThatAreNeitherBooleansNorIntegers) {
  Boot();
  EXPECT_EQ(ErrorOf("os.exit('soon')"),
            "test:1: bad argument #1 to 'exit' (boolean or integer expected, got string)");
  EXPECT_EQ(ErrorOf("os.exit(1.5)"),
            "test:1: bad argument #1 to 'exit' (boolean or integer expected, got number)");
  EXPECT_FALSE(engine_->application().quit_requested());
}

// A shipped game (the launch entrance) loads only from package.preload and the store; the
// development entrance keeps Lua's searchers for files and native libraries.
TEST_F(RequireTest, TheLaunchEntranceRemovesTheFileAndNativeSearchers) {
  const std::filesystem::path disk = dir_.path() / "disk";
  engine::WriteFileAtomic(disk / "ondisk.lua", "return 'from the disk'");
  const std::string use_disk = "package.path = '" + (disk / "?.lua").generic_string() + "'";
  struct Case {
    const char* entrance;
    bool files;
  };
  for (const Case c : {Case{"ProcedurePCLua", true}, Case{"ProcedureLaunch", false}}) {
    Boot(0.02, c.entrance);
    Lua().InitLua();
    StoreGame("stored", "return 'from the store'");
    Exec(use_disk);
    EXPECT_EQ(Eval<std::string>("return require('stored')"), "from the store") << c.entrance;
    EXPECT_EQ(Eval<std::string>("return require('rapidjson').encode({1})"), "[1]") << c.entrance;
    if (c.files) {
      EXPECT_EQ(Eval<int>("return #package.searchers"), 4) << c.entrance;
      EXPECT_EQ(Eval<std::string>("return require('ondisk')"), "from the disk") << c.entrance;
      EXPECT_TRUE(Eval<bool>("return type(package.loadlib) == 'function'")) << c.entrance;
    } else {
      EXPECT_EQ(Eval<int>("return #package.searchers"), 1) << c.entrance;
      EXPECT_TRUE(Eval<bool>("return package.loadlib == nil")) << c.entrance;
      EXPECT_THAT(ErrorOf("require('ondisk')"),
                  EndsWith("/init.bytes' in the script store\n\tno field "
                           "package.preload['ondisk']"))
          << c.entrance;
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace hearth
