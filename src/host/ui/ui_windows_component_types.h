#pragma once
// Makes the script-bound window logic available to object templates ("UILogic").
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth {

void RegisterUiWindowsComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth
