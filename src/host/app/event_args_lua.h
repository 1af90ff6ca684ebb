#pragma once
// The script face shared by the event-argument classes: the class-wide EventId, Id, Clear, a
// plain constructor, and Acquire, which takes an instance from the reference pool and returns it
// there (cleared) once neither the script nor the host holds it any more. Each class may be fired
// by scripts on the event bus (which then dispatches a pooled copy).
#include <memory>
#include <string_view>

#include "framework/core/game_event_args.h"
#include "framework/core/reference_pool.h"
#include "lua/class.h"
#include "lua/platform/fireable_event_args.h"

namespace hearth {

template <class T>
std::shared_ptr<T> AcquireEventArgs() {
  return std::shared_ptr<T>(framework::ReferencePool::Acquire<T>().release(), [](T* args) {
    framework::ReferencePool::Release(std::unique_ptr<framework::IReference>(args));
  });
}

template <class T>
lua::Class<T> EventArgsClass(lua::State& state, std::string_view name,
                             std::string_view description) {
  lua::platform::FireableEventArgs::Allow<T>();
  lua::Class<T> cls(state, name, description);
  cls.template Base<framework::GameEventArgs>()
      .template Constructor<>("a new instance outside the reference pool")
      .Static("Acquire", &AcquireEventArgs<T>,
              "an instance from the reference pool; it goes back there when no longer held")
      .StaticProperty("EventId", &T::EventId, "the event id of this class (fixed for the run)")
      .Property("Id", &T::Id, "the class's EventId, by which the event bus dispatches")
      .Method("Clear", &T::Clear, "resets the fields the pool resets before reuse");
  return cls;
}

}  // namespace hearth
