/*
 * Builds the procedures listed in the configuration, gives them to the procedure owner and starts
 * a routine that enters the entrance. Until that routine has run, Update finds no current
 * procedure and the owner does nothing.
 */
#include "framework/core/procedure_component.h"

#include "engine/profiler.h"

namespace hearth::framework {

ProcedureComponent::ProcedureComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner), owner_(owner.engine()) {}

void ProcedureComponent::Start() {
  const ProcedureTypes& types = Procedures(engine());
  std::vector<std::unique_ptr<ProcedureBase>> procedures;
  for (const std::string& name : m_AvailableProcedureTypeNames) {
    auto procedure = types.Create(name);
    // An unknown name is skipped and the others are still built.
    if (!procedure) {
      engine().log().Error("unknown procedure type '{}'", name);
      continue;
    }
    procedures.push_back(std::move(procedure));
  }
  owner_.Initialize(std::move(procedures));
  engine().routines().Start(*this, EnterEntrance());
}

engine::Routine ProcedureComponent::EnterEntrance() {
  co_yield engine::MakeWaitForEndOfFrame();
  // With neither setting given, the application runs without procedures; when only one is given,
  // Start finds no match and the error below is logged.
  if (m_EntranceProcedureTypeName.empty() && m_AvailableProcedureTypeNames.empty()) co_return;
  if (!owner_.Start(m_EntranceProcedureTypeName)) {
    engine().log().Error("entrance procedure is not in the procedure list: '{}'",
                         m_EntranceProcedureTypeName);
  }
}

void ProcedureComponent::Update() {
  engine::ProfileScope profile_scope(engine().profiler(), "Procedure.OnUpdate", "script");
  owner_.Update(engine().time().deltaTime(), engine().time().unscaledDeltaTime());
}

}  // namespace hearth::framework
