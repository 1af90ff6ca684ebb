/*
 * Offers the shake to Lua in two ways: as a component class with its own PlayShake, and as a
 * PlayShake extension on scene objects. Both end in the same method; the extension first looks the
 * component up and does nothing for a null object or one without it.
 */
#include "engine/scene_object.h"
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/object_shake.h"
#include "host/util/engine_extension.h"
#include "lua/class.h"

namespace hearth {

void RegisterObjectShakeScript(lua::State& state, engine::Engine&) {
  using S = ObjectShake;
  // The two pose fields are writable, so a script that moves the object for good can also move the
  // pose its shakes return to. PlayShake reads isPlay to decide whether there is a routine to
  // stop.
  lua::Class<S>(state, "ObjectShake", "Shakes its object around the pose it had when created")
      .Base<engine::Behaviour>()
      .Field("orignalPosition", &S::orignalPosition, "the local position the shake returns to")
      .Field("orignalRotation", &S::orignalRotation, "the local rotation the shake returns to")
      .Field("isPlay", &S::isPlay, "true while a shake runs")
      .Method("PlayShake", &S::PlayShake, {"mode", "dur", "strength"},
              "shakes for dur seconds: mode 1 the position, mode 2 the rotation about z, others "
              "hold still; restarts a running shake; nothing on an inactive object");
  // One more operation of the engine helpers, on the object that carries the shake.
  lua::Class<EngineExtension>(state, "EngineExtension")
      .Extension<engine::SceneObject>("PlayShake", &S::PlayShakeOn,
                                      {"obj", "mode", "dur", "strength"},
                                      "starts the shake of obj's ObjectShake, if it has one");
}

}  // namespace hearth
