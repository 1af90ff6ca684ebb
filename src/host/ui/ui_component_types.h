#pragma once
// Makes the UI package holders, the package registry and the native windows available to
// object templates and scene files.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth {

void RegisterUiComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth
