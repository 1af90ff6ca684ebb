#pragma once
// The per-frame call of a bound script's OnUpdate (entities, scenes), on the fast path: the
// callback's registry reference pushed and called with the raw Lua API, under the message handler
// that records the traceback, with no other work per call. Ten thousand entities make this the
// host's hottest script call. Also the error a failed script callback of a bound object becomes.
#include "engine/error.h"
#include "lua/ref.h"

namespace hearth {

// A script callback of a bound object failed; the message holds the Lua message and traceback.
class ScriptCallbackError : public hearth::Error {
 public:
  using Error::Error;
};

// Calls the function referenced by `callback` with the two seconds; nothing when the reference
// is empty or its state closed. A Lua error is thrown as ScriptCallbackError (message and
// traceback) with the stack as it was.
void CallScriptUpdate(const lua::Ref& callback, float elapseSeconds, float realElapseSeconds);

}  // namespace hearth
