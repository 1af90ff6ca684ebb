/*
 * Plugs the entities into the host through three callbacks: one registers the components, one the
 * script API, and one resets static state. EntitiesSubsystem hands them out in a single constant
 * record, and the work happens when the host calls them.
 */
#include "host/entities/entities_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/subsystem.h"
#include "host/entities/animation_key_point.h"
#include "host/entities/default_entity_logic.h"
#include "host/entities/entities_lua.h"
#include "host/entities/entity_extension.h"
#include "host/entities/entity_logic.h"
#include "host/entities/skeleton_entity_logic.h"
#include "host/entities/triggers.h"

namespace hearth {

namespace {
// Each component is registered under a string name; fields listed with it are bound by name as
// well, so renaming a member here does not rename its string.
void RegisterEntitiesComponents(engine::ComponentFactory& factory) {
  factory.Register<EntityLogic>("EntityLogic");
  factory.Register<SkeletonEntityLogic>("SkeletonEntityLogic");
  factory.Register<DefaultEntityLogic>("DefaultEntityLogic");
  factory.Register<AnimationKeyPoint>("AnimationKeyPoint");
  factory.Register<ObjectTrigger>("ObjectTrigger")
      .Field("triggerlist", &ObjectTrigger::triggerlist)
      .Field("ease", &ObjectTrigger::ease);
  factory.Register<TriggerPoint>("TriggerPoint").Field("Angles", &TriggerPoint::Angles);
  factory.Register<BoxRangeCheck>("BoxRangeCheck");
}

void RegisterEntitiesScripts(lua::State& state, engine::Engine& engine) {
  RegisterEntitiesScriptApi(state, engine);
}

// Puts the id counter back to its start, so the next automatic id is -10000001 again.
void ResetEntitiesStatics() {
  EntityExtension::ResetStatics();
}
}  // namespace

const Subsystem& EntitiesSubsystem() {
  static const Subsystem subsystem{.register_components = &RegisterEntitiesComponents,
                                   .register_script_api = &RegisterEntitiesScripts,
                                   .reset_statics = &ResetEntitiesStatics};
  return subsystem;
}

}  // namespace hearth
