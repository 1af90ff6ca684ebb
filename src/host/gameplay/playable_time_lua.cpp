/*
 * Lets scripts follow and steer a slow-motion clip: curTime and maxTime are writable and
 * ProcessFrame divides one by the other, so a change shifts the clip's place on the curve from the
 * next frame.
 */
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/playable_time.h"
#include "lua/class.h"

namespace hearth {

void RegisterPlayableTimeScripts(lua::State& state, engine::Engine&) {
  lua::Class<PlayableTime>(state, "PlayableTime",
                           "A timeline clip's slow motion: the time scale follows its curve")
      .Field("curTime", &PlayableTime::curTime, "seconds of the clip played")
      .Field("maxTime", &PlayableTime::maxTime, "the clip's duration")
      .Method("Evaluate", &PlayableTime::Evaluate, {"fraction"},
              "the curve's time scale at a fraction of the clip");
}

}  // namespace hearth
