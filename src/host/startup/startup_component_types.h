#pragma once
// Makes the start-up components available to templates and scene files.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth {

void RegisterStartupComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth
