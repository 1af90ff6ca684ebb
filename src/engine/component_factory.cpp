/*
 * Lists the registered component type names, in the sorted order of the map.
 */
#include "engine/component_factory.h"

namespace hearth::engine {

std::vector<std::string> ComponentFactory::type_names() const {
  std::vector<std::string> names;
  names.reserve(types_.size());
  for (const auto& [name, type] : types_) names.push_back(name);
  return names;
}

}  // namespace hearth::engine
