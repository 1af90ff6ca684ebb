/*
 * Registers the stage component with the given factory, under the type name the component itself
 * declares.
 */
#include "uikit/component_types.h"

#include <string>

#include "engine/component_factory.h"
#include "uikit/stage_component.h"

namespace hearth::uikit {

void RegisterComponentTypes(engine::ComponentFactory& factory) {
  factory.Register<StageComponent>(std::string(StageComponent::kTypeName));
}

}  // namespace hearth::uikit
