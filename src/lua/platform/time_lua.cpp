#include "engine/engine.h"
#include "engine/time.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterTime(State& state, engine::Engine& engine) {
  engine::Time& time = engine.time();
  Class<engine::Time>(state, "Time", "Frame time of the running engine, in seconds")
      .StaticProperty(
          "deltaTime", [&time] { return time.deltaTime(); },
          "scaled time of this frame (the fixed step inside FixedUpdate)")
      .StaticProperty(
          "unscaledDeltaTime", [&time] { return time.unscaledDeltaTime(); },
          "real time of this frame")
      .StaticProperty(
          "timeScale", [&time] { return time.timeScale(); },
          [&time](float scale) { time.set_timeScale(scale); },
          "how fast scaled time runs (1 normal, 0 paused; negative counts as 0)")
      .StaticProperty(
          "time", [&time] { return time.time(); }, "scaled time since the start")
      .StaticProperty(
          "unscaledTime", [&time] { return time.unscaledTime(); }, "real time since the start")
      .StaticProperty(
          "realtimeSinceStartup", [&time] { return time.realtimeSinceStartup(); },
          "real time since the start")
      .StaticProperty(
          "fixedDeltaTime", [&time] { return time.fixedDeltaTime(); },
          [&time](float step) { time.set_fixedDeltaTime(step); },
          "the physics step (values of 0 or less are ignored)")
      .StaticProperty(
          "fixedTime", [&time] { return time.fixedTime(); }, "scaled time at the last physics step")
      .StaticProperty(
          "frameCount", [&time] { return time.frameCount(); }, "frames begun since the start")
      .StaticProperty(
          "maximumDeltaTime", [&time] { return time.maximumDeltaTime(); },
          "the largest scaled time one frame may take");
}

}  // namespace hearth::lua::platform
