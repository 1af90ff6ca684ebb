/*
 * Binds three entity event-argument classes to Lua for reading only: each call adds the static
 * EventId and the class's named fields without setters. These calls add no constructor, no Acquire
 * and no copier for the event bus, so scripts receive such arguments in a handler but get no way
 * here to make them.
 */
#include "framework/entity/entity.h"
#include "framework/entity/entity_events.h"
#include "framework/entity/entity_group.h"
#include "lua/platform/entities_lua.h"
#include "lua/platform/event_args_lua.h"

namespace hearth::lua::platform {

void RegisterEntityEventArgs(State& state, engine::Engine&) {
  ReadOnlyEventArgsClass<framework::ShowEntitySuccessEventArgs>(state, "ShowEntitySuccessEventArgs",
                                                                "An entity is shown");
  ReadOnlyEventArgsClass<framework::ShowEntityFailureEventArgs>(state, "ShowEntityFailureEventArgs",
                                                                "An entity could not be shown");
  ReadOnlyEventArgsClass<framework::HideEntityCompleteEventArgs>(
      state, "HideEntityCompleteEventArgs", "An entity is hidden and back in its group's pool");
}

}  // namespace hearth::lua::platform
