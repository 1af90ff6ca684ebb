#pragma once
// The per-frame call of a bound script's OnUpdate (entities, scenes, windows): a plain call of the
// reference, which from the host's top level costs little more than the raw rawgeti + pcall
// (lua/call.h). Ten thousand entities make this the host's hottest script call. Also the error a
// failed script callback of a bound object becomes.
#include "engine/error.h"
#include "lua/ref.h"

namespace hearth {

// A script callback of a bound object failed; the message holds the Lua message and traceback.
class ScriptCallbackError : public hearth::Error {
 public:
  using Error::Error;
};

// Calls the function referenced by `callback` with the two seconds; nothing when the reference
// is empty or its state closed. A Lua error is thrown as lua::Error (message and traceback) with
// the stack as it was, for the caller to report with the object it belongs to.
void CallScriptUpdate(const lua::Ref& callback, float elapseSeconds, float realElapseSeconds);

}  // namespace hearth
