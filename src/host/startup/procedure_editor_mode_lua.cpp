/*
 * Registers the editor-mode procedure with scripts; it adds no members of its own to those of
 * ProcedureBase.
 */
#include "host/startup/procedure_editor_mode.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterProcedureEditorModeScript(lua::State& state, engine::Engine&) {
  lua::Class<ProcedureEditorMode>(
      state, "ProcedureEditorMode",
      "Assets from the source tree: sets the version label, then preload")
      .Base<ProcedureBase>();
}

}  // namespace hearth
