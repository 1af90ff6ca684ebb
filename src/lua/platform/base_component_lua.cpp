/*
 * Gives scripts the framework's switches and its shutdown call. ShutdownType becomes a table of
 * integers, so a script passes ShutdownType.Quit where the method expects the enum.
 */
#include "framework/core/base_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterBaseComponent(State& state, engine::Engine&) {
  using framework::BaseComponent;
  using framework::ShutdownType;
  Enum<ShutdownType>(state, "ShutdownType",
                     {{"None", ShutdownType::None},
                      {"Restart", ShutdownType::Restart},
                      {"Quit", ShutdownType::Quit}},
                     "How BaseComponent.Shutdown ends the framework");
  // Base makes the members of FrameworkComponent reachable from this object. Assigning
  // EditorResourceMode calls its setter instead of writing a field directly.
  Class<BaseComponent>(state, "BaseComponent", "The framework's global switches and shutdown")
      .Base<framework::FrameworkComponent>()
      .Property("EditorResourceMode", &BaseComponent::EditorResourceMode,
                &BaseComponent::set_EditorResourceMode,
                "assets straight from the source tree instead of packs")
      .Method("Shutdown", &BaseComponent::Shutdown, {"ShutdownType"},
              "Quit ends the application at the end of this frame");
}

}  // namespace hearth::lua::platform
