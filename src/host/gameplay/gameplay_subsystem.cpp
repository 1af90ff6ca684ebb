#include "host/gameplay/gameplay_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/subsystem.h"
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/object_shake.h"
#include "host/gameplay/play_sound.h"

namespace hearth {

namespace {
void RegisterGameplayComponents(engine::ComponentFactory& factory) {
  factory.Register<ObjectShake>("ObjectShake");
  factory.Register<PlaySound>("PlaySound")
      .Field("AudioName", &PlaySound::AudioName)
      .Field("Group", &PlaySound::Group)
      .Field("DeleyTime", &PlaySound::DeleyTime)
      .Field("IsLoop", &PlaySound::IsLoop)
      .Field("IsBindEntity", &PlaySound::IsBindEntity);
}

void RegisterGameplayScripts(lua::State& state, engine::Engine& engine) {
  RegisterObjectShakeScript(state, engine);
  RegisterPlaySoundScript(state, engine);
}
}  // namespace

const Subsystem& GameplaySubsystem() {
  static const Subsystem subsystem{.register_components = &RegisterGameplayComponents,
                                   .register_script_api = &RegisterGameplayScripts};
  return subsystem;
}

}  // namespace hearth
