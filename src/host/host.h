#pragma once
// The host as a whole: every subsystem, lowest first, made part of the application.
namespace hearth::engine {
class ComponentFactory;
}

namespace hearth {

// Registers the framework's and every subsystem's component types with `factory` and installs
// the subsystems in ClientApp (their registry entries, script interfaces and hooks).
void RegisterHost(engine::ComponentFactory& factory);

}  // namespace hearth
