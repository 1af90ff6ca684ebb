#include "host/startup/startup_component_types.h"

#include "engine/component_factory.h"
#include "host/startup/pre_load_component.h"

namespace hearth {

void RegisterStartupComponentTypes(engine::ComponentFactory& factory) {
  factory.Register<PreLoadComponent>("PreLoadComponent");
}

}  // namespace hearth
