#include "host/startup/procedure_pc_lua.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "host/luahost/lua_component.h"
#include "support/host_fixture.h"

namespace hearth {
namespace {

class ProcedurePCLuaTest : public testing::HostFixture {
 protected:
  LuaComponent& Lua() { return *ClientApp::Component<LuaComponent>(); }
  std::filesystem::path Folder() const { return dir_.path() / "Lua"; }
  void Script(const std::string& path, const std::string& text) {
    engine::WriteFileAtomic(Folder() / path, text);
  }
};

// The list is lines of script paths; a line feed after the last one closes it, while an empty
// line anywhere else names no script and stops the read at that line.
TEST_F(ProcedurePCLuaTest, AListMayEndWithALineFeedButHoldsNoEmptyLines) {
  struct Case {
    const char* list;
    std::string problem;  // "" when every listed script is stored
  };
  const Case cases[] = {
      {"main.bytes", ""},
      {"main.bytes\n", ""},
      {"main.bytes\nutil\\helper.bytes\n", ""},
      {"main.bytes\n\n", "Lua/prefileList.bytes line 2: no readable script file for an empty line"},
      {"main.bytes\n\nutil/helper.bytes",
       "Lua/prefileList.bytes line 2: no readable script file for an empty line"},
      {"\nmain.bytes", "Lua/prefileList.bytes line 1: no readable script file for an empty line"},
      {"\n", "Lua/prefileList.bytes line 1: no readable script file for an empty line"},
      {"main.bytes\r\n",
       "Lua/prefileList.bytes line 1: no readable script file for 'main.bytes\\r' (a carriage "
       "return)"},
  };
  Script("main.bytes", "return 'main'");
  Script("util/helper.bytes", "return 'helper'");
  for (const Case& c : cases) {
    Boot();
    Script("prefileList.bytes", c.list);
    const Result<> read = ProcedurePCLua::ReadScripts(Folder(), Lua());
    EXPECT_EQ(read ? std::string() : read.error(), c.problem) << c.list;
    if (c.problem.empty()) {
      EXPECT_NE(Lua().GetScripts("main"), nullptr) << c.list;
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace hearth
