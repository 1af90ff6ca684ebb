/*
 * Binds the one-frame routine to scripts, so that they can step it by hand through MoveNext and
 * Current, and makes sure the wait type behind Current has a script name.
 */
#include "engine/routine.h"
#include "host/ui/ui_windows_lua.h"
#include "host/ui/wait_one_frame_routine.h"
#include "lua/class.h"

namespace hearth {

void RegisterWaitOneFrameRoutineScript(lua::State& state, engine::Engine&) {
  using R = WaitOneFrameRoutine;
  // Registers the wait type only while the registry holds no name for it, so a registration made
  // earlier on the same state is kept.
  if (!state.registry().Info<engine::YieldInstruction>().named) {
    lua::Class<engine::YieldInstruction>(state, "YieldInstruction",
                                         "What a routine waits for (a frame point or seconds)");
  }
  lua::Class<R>(state, "WaitOneFrameRoutine",
                "The routine of UILogic.WaitOneFrame: waits for the end of the frame, then calls "
                "its function once; start it with the window's StartCoroutine")
      .Method("MoveNext", &R::MoveNext, "runs the next step; false once the routine has ended")
      .Property("Current", &R::Current, "what the current step waits for, or nil")
      .Method("Reset", &R::Reset, "fails: the routine cannot start over");
}

}  // namespace hearth
