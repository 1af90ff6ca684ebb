/*
 * Registers the framework's component base on top of Behaviour, which links classes that name
 * FrameworkComponent as their base, such as EventComponent and FsmComponent, to Behaviour.
 */
#include "framework/core/framework_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterFrameworkComponent(State& state, engine::Engine&) {
  Class<framework::FrameworkComponent>(state, "FrameworkComponent",
                                       "Base of the framework's components")
      .Base<engine::Behaviour>();
}

}  // namespace hearth::lua::platform
