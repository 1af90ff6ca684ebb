/*
 * Checks that a script can follow a procedure manager: its current procedure, the running time and
 * lookups by name. The fixture registers two procedures, makes the first the entrance and
 * publishes the manager as a Lua global. The test reads that global before a frame has run and
 * again after four.
 */
#include "framework/core/procedure_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

class ProcedureFirst : public framework::ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedureFirst"; }
};

class ProcedureSecond : public framework::ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedureSecond"; }
};

class LuaPlatformProcedureTest : public PlatformTest {
 protected:
  LuaPlatformProcedureTest() {
    framework::Procedures(engine()).Register<ProcedureFirst>("ProcedureFirst");
    framework::Procedures(engine()).Register<ProcedureSecond>("ProcedureSecond");
    auto& manager =
        engine().CreateObject("Procedure").AddComponent<framework::ProcedureComponent>();
    // These strings have to match the registration keys above, and the cases expect the same
    // spelling from TypeName.
    manager.m_AvailableProcedureTypeNames = {"ProcedureFirst", "ProcedureSecond"};
    manager.m_EntranceProcedureTypeName = "ProcedureFirst";
    SetGlobal("Procedure", &manager);
  }
};

TEST_F(LuaPlatformProcedureTest, CurrentProcedureAndItsTime) {
  EXPECT_EQ(Eval("return Procedure.CurrentProcedure"), "nil");
  // At 0.1 s a frame, four frames give an expected time of 0.3: the entrance procedure gets three
  // steps of time, not four.
  RunFrames(4);
  static constexpr Case kCases[] = {
      {"type name", "return Procedure.CurrentProcedure.TypeName", "ProcedureFirst"},
      {"time", "return ('%.1f'):format(Procedure.CurrentProcedureTime)", "0.3"},
      {"has", "return Procedure:HasProcedure('ProcedureSecond')", "true"},
      {"has not", "return Procedure:HasProcedure('ProcedureThird')", "false"},
      {"get", "return Procedure:GetProcedure('ProcedureSecond').TypeName", "ProcedureSecond"},
      {"same object",
       "return rawequal(Procedure.CurrentProcedure, "
       "Procedure:GetProcedure('ProcedureFirst'))",
       "true"},
      {"get missing", "return Procedure:GetProcedure('ProcedureThird')", "nil"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing
