#pragma once
// Makes SDKComponent and its editor settings available to templates and scene files.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth {

void RegisterSdkComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth
