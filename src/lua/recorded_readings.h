#pragma once
// What the standard library lets a script read from outside (the clock, the date, the
// environment, the seed of math.random), through the active recording: recorded while recording,
// the recorded values in a replay. Without a recording nothing is changed.
#include "lua/lua_api.h"

namespace hearth::lua {

// Called once on a new state, after its standard libraries are open.
void RecordOutsideReadings(lua_State* L);

}  // namespace hearth::lua
