/*
 * Registers five framework components with the engine's factory by name, together with the fields
 * that can be set on them.
 */
#include "framework/component_types.h"

#include "engine/component_factory.h"
#include "framework/base_component.h"
#include "framework/event_component.h"
#include "framework/localization_component.h"
#include "framework/procedure_component.h"
#include "framework/setting_component.h"

namespace hearth::framework {

void RegisterComponentTypes(engine::ComponentFactory& factory) {
  // The quoted names are separate from the C++ identifiers: renaming a class or member leaves them
  // as they are, while changing a string changes the name that is looked up.
  factory.Register<BaseComponent>("BaseComponent")
      .Field("m_EditorResourceMode", &BaseComponent::m_EditorResourceMode);
  factory.Register<EventComponent>("EventComponent");
  factory.Register<LocalizationComponent>("LocalizationComponent");
  factory.Register<ProcedureComponent>("ProcedureComponent")
      .Field("m_AvailableProcedureTypeNames", &ProcedureComponent::m_AvailableProcedureTypeNames)
      .Field("m_EntranceProcedureTypeName", &ProcedureComponent::m_EntranceProcedureTypeName);
  factory.Register<SettingComponent>("SettingComponent")
      .Field("m_FileName", &SettingComponent::m_FileName);
}

}  // namespace hearth::framework
