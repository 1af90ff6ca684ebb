#pragma once
// Makes the framework's components available to object templates and scene files.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth::framework {

void RegisterComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth::framework
