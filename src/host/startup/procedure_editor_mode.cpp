/*
 * Shows the application version on entry, then moves on to ProcedurePreLoad at the first update,
 * without waiting for anything or using the elapsed times.
 */
#include "host/startup/procedure_editor_mode.h"

#include "framework/core/procedure_owner.h"
#include "host/startup/procedure_pre_load.h"

namespace hearth {

void ProcedureEditorMode::OnEnter(framework::ProcedureOwner& owner) {
  ShowAppVersion(owner.engine());
}

void ProcedureEditorMode::OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                                   float realElapseSeconds) {
  ChangeState<ProcedurePreLoad>(owner);
}

}  // namespace hearth
