/*
 * Bundles the services' start-up work into one Subsystem record with three hooks: component types
 * for the factory, classes for the Lua state, and a start step that gives the localization
 * component its helper. The hooks are local to this file, so they are reached through the record
 * that ServicesSubsystem returns.
 */
#include "host/services/services_subsystem.h"

#include "engine/component_factory.h"
#include "engine/render/render_types.h"
#include "framework/localization/localization_component.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/services/custom_resource_component.h"
#include "host/services/localization_helper.h"
#include "host/services/performance_test.h"
#include "host/services/quality_setting_component.h"
#include "host/services/services_lua.h"
#include "host/services/web_request_event_register.h"

namespace hearth {

namespace {
void RegisterServicesComponents(engine::ComponentFactory& factory) {
  factory.Register<CustomResourceComponent>("CustomResourceComponent")
      .Field("m_Timeout", &CustomResourceComponent::m_Timeout);
  factory.Register<WebRequestEventRegister>("WebRequestEventRegister");
  ClientApp::Declare<CustomResourceComponent>("CustomResource");
  using Q = QualitySettingComponent;
  // Setters stand in for plain fields because the incoming types differ from the members: a
  // Vector2 is unpacked into QualityRegion, and the int is cast to Quality as it stands, so it
  // must be the value of a valid enumerator.
  factory.Register<Q>("QualitySettingComponent")
      .Setter<engine::Vector2>("QualityRegion",
                               [](Q& c, engine::Vector2 region) {
                                 c.QualityRegion = {region.x, region.y};
                               })
      .Setter<int>("quality", [](Q& c, int level) { c.quality = static_cast<Q::Quality>(level); });
  ClientApp::Declare<QualitySettingComponent>("QualitySetting");
  using P = PerformanceTest;
  // The mesh is taken straight out of its inline wrapper, while the material must first be built
  // from its template for this component.
  factory.Register<P>("PerformanceTest")
      .Setter<engine::InlineMesh>("mesh", [](P& p, engine::InlineMesh m) { p.mesh = m.mesh; })
      .Setter<engine::TemplateMaterial>("mat", [](P& p, engine::TemplateMaterial m) {
        p.mat = engine::BuildTemplateMaterial(p, m.material);
      });
}

void RegisterServicesScripts(lua::State& state, engine::Engine& engine) {
  RegisterServicesScriptApi(state, engine);
}

// The localization manager parses dictionaries with the game's own format.
void OnServicesStart(engine::Engine&) {
  auto* localization = ClientApp::Get<framework::LocalizationComponent>();
  // A helper that is already set is kept, and an app without the localization component simply
  // skips this step.
  if (localization != nullptr && !localization->helper()) {
    localization->SetHelper(std::make_shared<LocalizationHelper>());
  }
}

}  // namespace

const Subsystem& ServicesSubsystem() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const Subsystem subsystem{.register_components = &RegisterServicesComponents,
                                   .register_script_api = &RegisterServicesScripts,
                                   .on_start = &OnServicesStart};
  return subsystem;
}

}  // namespace hearth
