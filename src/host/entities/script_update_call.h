#pragma once
// The per-frame call of an entity script's OnUpdate, on the fast path: the callback's registry
// reference pushed and called with the raw Lua API, under the message handler that records the
// traceback, with no other work per call. Ten thousand entities make this the host's hottest
// script call.
#include "lua/ref.h"

namespace hearth {

// Calls the function referenced by `callback` with the two seconds; nothing when the reference
// is empty or its state closed. A Lua error is thrown as lua::Error (message and traceback) with
// the stack as it was.
void CallScriptUpdate(const lua::Ref& callback, float elapseSeconds, float realElapseSeconds);

}  // namespace hearth
