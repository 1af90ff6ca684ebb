/*
 * Gives Lua a view of the procedure state machine: which procedure runs, for how long, and which
 * ones exist by type name. The component answers for the current procedure itself, while lookups
 * by name go through its owner(). Procedures reach Lua as borrowed pointers, and no binding here
 * starts or switches one.
 */
#include <string>

#include "framework/core/procedure_base.h"
#include "framework/core/procedure_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using framework::ProcedureBase;
using framework::ProcedureComponent;

// Procedures belong to the procedure manager and live as long as it does.
Borrowed<ProcedureBase> Lend(ProcedureBase* procedure) {
  // Wraps the raw pointer without taking ownership and passes null on unchanged, which is how the
  // nil results of the bindings below come about.
  return {procedure};
}
}  // namespace

void RegisterProcedures(State& state, engine::Engine&) {
  Class<ProcedureBase>(state, "FrameworkProcedureBase",
                       "One state of the framework's procedure state machine")
      .Property("TypeName", &ProcedureBase::type_name,
                "the procedure's registered type name, e.g. \"ProcedureLaunch\"");
  Class<ProcedureComponent>(state, "ProcedureComponent",
                            "The procedure manager: the current procedure and its time")
      .Base<framework::FrameworkComponent>()
      .Property(
          "CurrentProcedure",
          [](const ProcedureComponent& p) { return Lend(p.CurrentProcedure()); },
          "the running procedure, or nil before the entrance")
      .Property("CurrentProcedureTime", &ProcedureComponent::CurrentProcedureTime,
                "seconds spent in the running procedure")
      .Method(
          "HasProcedure",
          [](ProcedureComponent& p, const std::string& type_name) {
            // Uses the same lookup as GetProcedure, so the two agree: true here means GetProcedure
            // finds an object for that name.
            return p.owner().GetProcedure(type_name) != nullptr;
          },
          {"typeName"}, "whether the manager owns such a procedure")
      .Method(
          "GetProcedure",
          [](ProcedureComponent& p, const std::string& type_name) {
            return Lend(p.owner().GetProcedure(type_name));
          },
          {"typeName"}, "the owned procedure of that type, or nil");
}

}  // namespace hearth::lua::platform
