#pragma once
// Makes the toolkit's components (the stage driver "UIStage") available to templates and scene
// files.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth::uikit {

void RegisterComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth::uikit
