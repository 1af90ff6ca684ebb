#pragma once
// Makes the content-service components available to object templates and scene files.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth {

void RegisterServicesComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth
