// The start-up procedures as scripts see them: UseNative through the host's ProcedureBase and the
// isDone flags, reached as the procedure's own class from any of its bases.
#include <gtest/gtest.h>

#include "host/script_test.h"
#include "host/startup/procedure_lua.h"
#include "host/startup/procedure_pc_lua.h"

namespace hearth {
namespace {

class ProceduresLuaTest : public testing::ScriptTest {};

TEST_F(ProceduresLuaTest, FlagsAreReachableThroughEveryBase) {
  Boot();
  ProcedureLua lua_procedure;
  ProcedurePCLua pc_procedure;
  L().SetGlobal("p", lua::Borrowed<framework::ProcedureBase>{&lua_procedure});
  L().SetGlobal("pc", lua::Borrowed<ProcedureBase>{&pc_procedure});
  EXPECT_TRUE(Eval<bool>("return p.UseNative and pc.UseNative"));
  EXPECT_TRUE(Eval<bool>("return p.isDone == false and pc.isDone == false"));
  Exec("p.isDone = true pc.isDone = true");
  EXPECT_TRUE(lua_procedure.isDone);
  EXPECT_TRUE(pc_procedure.isDone);
  EXPECT_EQ(ErrorOf("p.UseNative = false"),
            "test:1: cannot set read-only property 'UseNative' of ProcedureLua");
}

}  // namespace
}  // namespace hearth
