/*
 * Finds a copier by the exact dynamic type of the arguments and returns its pooled copy, or null
 * without an entry; a class derived from an allowed one needs its own Allow. The map is created on
 * first use and shared by all states.
 */
#include "lua/platform/fireable_event_args.h"

namespace hearth::lua::platform {

std::unique_ptr<framework::GameEventArgs> FireableEventArgs::Copy(
    const framework::GameEventArgs& args) {
  const auto& copiers = Copiers();
  auto it = copiers.find(std::type_index(typeid(args)));
  return it == copiers.end() ? nullptr : it->second(args);
}

std::unordered_map<std::type_index, FireableEventArgs::Copier>& FireableEventArgs::Copiers() {
  static std::unordered_map<std::type_index, Copier> copiers;
  return copiers;
}

}  // namespace hearth::lua::platform
