#include "host/gameplay/gameplay_subsystem.h"

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/render/shader.h"
#include "host/app/subsystem.h"
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/object_shake.h"
#include "host/gameplay/post_effect.h"

namespace hearth {

namespace {
// The effect's shader by name (its template field); an unknown name leaves it without one, so
// the picture passes unchanged.
void RegisterPostEffectTypes(engine::ComponentFactory& factory) {
  using C = ColorAdjustEffect;
  factory.Register<C>("ColorAdjustEffect")
      .Setter<std::string>(
          "shader", [](C& e, std::string name) { e.shader = e.engine().shaders().Find(name); })
      .Field("brightness", &C::brightness)
      .Field("saturation", &C::saturation)
      .Field("contrast", &C::contrast);
}

void RegisterGameplayComponents(engine::ComponentFactory& factory) {
  factory.Register<ObjectShake>("ObjectShake");
  RegisterPostEffectTypes(factory);
}

void RegisterGameplayScripts(lua::State& state, engine::Engine& engine) {
  RegisterObjectShakeScript(state, engine);
  RegisterPostEffectScript(state, engine);
}
}  // namespace

const Subsystem& GameplaySubsystem() {
  static const Subsystem subsystem{.register_components = &RegisterGameplayComponents,
                                   .register_script_api = &RegisterGameplayScripts};
  return subsystem;
}

}  // namespace hearth
