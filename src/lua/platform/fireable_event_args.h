#pragma once
// Event-argument classes that scripts may fire on the framework's event bus. The bus owns what it
// dispatches and returns it to the reference pool, but an object a script made is shared with Lua
// and cannot be handed over, so the bus gets a pooled copy. A class opts in with Allow<T>().
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "framework/core/game_event_args.h"
#include "framework/core/reference_pool.h"

namespace hearth::lua::platform {

class FireableEventArgs {
 public:
  // T must be copy-assignable; called while registering the class (main thread).
  template <class T>
  static void Allow() {
    static_assert(std::is_base_of_v<framework::GameEventArgs, T> && std::is_copy_assignable_v<T>);
    Copiers()[std::type_index(typeid(T))] =
        [](const framework::GameEventArgs& args) -> std::unique_ptr<framework::GameEventArgs> {
      auto copy = framework::ReferencePool::Acquire<T>();
      *copy = static_cast<const T&>(args);
      return copy;
    };
  }

  // A pooled copy of `args` (of its dynamic class), or null when that class was not allowed.
  static std::unique_ptr<framework::GameEventArgs> Copy(const framework::GameEventArgs& args);

 private:
  using Copier = std::unique_ptr<framework::GameEventArgs> (*)(const framework::GameEventArgs&);
  static std::unordered_map<std::type_index, Copier>& Copiers();
};

}  // namespace hearth::lua::platform
