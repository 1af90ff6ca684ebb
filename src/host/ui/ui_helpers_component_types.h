#pragma once
// Makes the UI helpers' component (EmitManager) available to templates and scene files.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth {

void RegisterUiHelpersComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth
