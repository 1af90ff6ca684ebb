/*
 * Registers UILogic with the component factory under that name, exposing IsAutoVariable as its
 * single field.
 */
#include "host/ui/ui_windows_component_types.h"

#include "engine/component_factory.h"
#include "host/ui/ui_logic.h"

namespace hearth {

void RegisterUiWindowsComponentTypes(engine::ComponentFactory& factory) {
  factory.Register<UILogic>("UILogic").Field("IsAutoVariable", &UILogic::IsAutoVariable);
}

}  // namespace hearth
