/*
 * Binds the shared wait objects to a Lua state, naming their common type first if nothing else
 * has.
 */
#include "host/util/util_lua.h"
#include "host/util/yield_helper.h"
#include "lua/class.h"

namespace hearth {

void RegisterYieldHelperScript(lua::State& state, engine::Engine&) {
  // The waits need a script name; the engine's bindings give it one when they expose routines.
  if (!state.registry().Info<engine::YieldInstruction>().named) {
    // Registered without members: scripts only receive such objects and hand them back to a
    // routine.
    lua::Class<engine::YieldInstruction>(state, "YieldInstruction",
                                         "What a routine waits for (a frame point or seconds)");
  }
  // The two static properties run a C++ function on each read, so merely reading EndOfFrame raises
  // useCount. Enable and useCount are bound by address, so script writes change the C++ variables
  // directly.
  lua::Class<YieldHelper>(state, "YieldHelper", "Shared wait objects for routines")
      .StaticField("Enable", &YieldHelper::Enable,
                   "hand out shared waits (true) or a new wait per request (false)")
      .StaticField("useCount", &YieldHelper::useCount, "wait objects requested so far")
      .StaticProperty("EndOfFrame", &YieldHelper::EndOfFrame, "a wait until the end of the frame")
      .StaticProperty("FixUpdate", &YieldHelper::FixUpdate, "a wait for the next physics step")
      .Static("GetWaitForSeconds", &YieldHelper::GetWaitForSeconds, {"second"},
              "a wait of that many seconds of game time, shared per exact value")
      .Static("ClearWaitForSeconds", &YieldHelper::ClearWaitForSeconds,
              "forgets the shared second waits");
}

}  // namespace hearth
