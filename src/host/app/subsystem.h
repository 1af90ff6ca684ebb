#pragma once
// What one host subsystem adds to the application: its component types for templates and scene
// files (with its entries in the ClientApp registry), its script interface, and the hooks through
// which ClientApp reaches it without knowing its types. Each subsystem defines one; the host's
// assembly lists them, lowest first (host/host.cpp).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class ComponentFactory;
class Engine;
}  // namespace engine

struct Subsystem {
  // Registers the subsystem's components with the factory and declares their registry entries.
  void (*register_components)(engine::ComponentFactory& factory) = nullptr;
  // Registers the subsystem's classes with a new Lua state (bases before derived classes).
  void (*register_script_api)(lua::State& state, engine::Engine& engine) = nullptr;
  // Runs in ClientApp::Start, once the registry is filled.
  void (*on_start)(engine::Engine& engine) = nullptr;
  // Runs when the escape key (Android's back key) goes down.
  void (*on_escape)(engine::Engine& engine) = nullptr;
  // Clears the class-level state scripts can reach, so one run never sees another's.
  void (*reset_statics)() = nullptr;
};

}  // namespace hearth
