/*
 * Describes the application's part of the program as a Subsystem: one function that registers
 * components and one that registers script classes. AppSubsystem only hands out pointers to the
 * two, so nothing is registered until the holder of the descriptor calls them with a factory or a
 * script state.
 */
#include "host/app/app_subsystem.h"

#include "engine/component_factory.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/core/procedure_component.h"
#include "framework/core/setting_component.h"
#include "framework/data_node/data_node_component.h"
#include "framework/data_table/data_table_component.h"
#include "framework/entity/entity_component.h"
#include "framework/fsm/fsm_component.h"
#include "framework/http/download_component.h"
#include "framework/http/web_request_component.h"
#include "framework/localization/localization_component.h"
#include "framework/net/network_component.h"
#include "framework/object_pool/object_pool_component.h"
#include "framework/resource/resource_component.h"
#include "framework/scene/scene_component.h"
#include "framework/sound/sound_component.h"
#include "framework/ui_forms/ui_component.h"
#include "host/app/app_lua.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"

namespace hearth {

namespace {
// Only ClientApp itself is registered with the factory here. The framework components are declared
// to ClientApp instead, each type paired with a name as a plain string, so the compiler does not
// notice a misspelt or doubled name.
void RegisterAppComponents(engine::ComponentFactory& factory) {
  factory.Register<ClientApp>("ClientApp");
  namespace f = framework;
  ClientApp::Declare<f::BaseComponent>("Base");
  ClientApp::Declare<f::DownloadComponent>("Download");
  ClientApp::Declare<f::EntityComponent>("Entity");
  ClientApp::Declare<f::EventComponent>("Event");
  ClientApp::Declare<f::FsmComponent>("Fsm");
  ClientApp::Declare<f::LocalizationComponent>("Localization");
  ClientApp::Declare<f::NetworkComponent>("Network");
  ClientApp::Declare<f::ProcedureComponent>("Procedure");
  ClientApp::Declare<f::ResourceComponent>("Resource");
  ClientApp::Declare<f::SceneComponent>("Scene");
  ClientApp::Declare<f::SettingComponent>("Setting");
  ClientApp::Declare<f::UIComponent>("UI");
  ClientApp::Declare<f::WebRequestComponent>("WebRequest");
  ClientApp::Declare<f::DataNodeComponent>("DataNode");
  ClientApp::Declare<f::ObjectPoolComponent>("ObjectPool");
  ClientApp::Declare<f::DataTableComponent>("DataTable");
  ClientApp::Declare<f::SoundComponent>("Sound");
}

// ClientApp first: every subsystem's registry entry takes the place of one of its placeholders.
void RegisterAppScripts(lua::State& state, engine::Engine& engine) {
  RegisterClientAppScript(state, engine);
  RegisterAssetUtilityScript(state, engine);
  RegisterQualityChangeEventArgsScript(state, engine);
}
}  // namespace

const Subsystem& AppSubsystem() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. Members not named in the initializer keep their defaults.
  static const Subsystem subsystem{.register_components = &RegisterAppComponents,
                                   .register_script_api = &RegisterAppScripts};
  return subsystem;
}

}  // namespace hearth
