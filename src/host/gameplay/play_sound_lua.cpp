/*
 * Exposes the delayed sound component to Lua, with its settings, its last serial id and an
 * immediate play.
 */
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/play_sound.h"
#include "lua/class.h"

namespace hearth {

void RegisterPlaySoundScript(lua::State& state, engine::Engine&) {
  using S = PlaySound;
  // DeleyTime is read on enabling, so a change counts from the next enabling. The other settings
  // are read when the sound plays, so changing them during the wait still affects the pending
  // play.
  lua::Class<S>(state, "PlaySound",
                "Plays a sound through ClientApp.Sound DeleyTime seconds after each enabling")
      .Base<engine::Behaviour>()
      .Field("AudioName", &S::AudioName, "the sound's short name under Media/ (with extension)")
      .Field("Group", &S::Group, "the sound group")
      .Field("DeleyTime", &S::DeleyTime, "seconds after each enabling")
      .Field("IsLoop", &S::IsLoop, "the sound loops")
      .Field("IsBindEntity", &S::IsBindEntity,
             "the sound follows this object's entity, and stops with it or when this is destroyed")
      .Field("id", &S::id, "the serial id of the sound played last (0: none yet)")
      .Method("deleyPlay", &S::deleyPlay, "plays the sound now");
}

}  // namespace hearth
