/*
 * Registers EmitManager with the component factory under its own type name and exposes two fields
 * for data to fill in.
 */
#include "host/ui/ui_helpers_component_types.h"

#include <string>

#include "engine/component_factory.h"
#include "host/ui/emit_manager.h"

namespace hearth {

void RegisterUiHelpersComponentTypes(engine::ComponentFactory& factory) {
  factory.Register<EmitManager>(std::string(EmitManager::kTypeName))
      .Field("lifetimes", &EmitManager::lifetimes)
      .Field("FontSize", &EmitManager::FontSize);
}

}  // namespace hearth
