/*
 * Tells the component factory about two service components under the type names used to ask for
 * them; of the two, just CustomResourceComponent offers a field, m_Timeout, to be filled in.
 */
#include "host/services/services_component_types.h"

#include "engine/component_factory.h"
#include "host/services/custom_resource_component.h"
#include "host/services/web_request_event_register.h"

namespace hearth {

void RegisterServicesComponentTypes(engine::ComponentFactory& factory) {
  factory.Register<CustomResourceComponent>("CustomResourceComponent")
      .Field("m_Timeout", &CustomResourceComponent::m_Timeout);
  factory.Register<WebRequestEventRegister>("WebRequestEventRegister");
}

}  // namespace hearth
