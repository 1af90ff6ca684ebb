#pragma once
// Makes the framework's and the host's components available to templates and scene files.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth {

void RegisterComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth
