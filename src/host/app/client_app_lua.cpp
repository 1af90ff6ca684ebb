/*
 * Publishes ClientApp to Lua: its static state, properties for registry entries, and functions
 * that act on the running application. Registry properties look their entry up by name at each
 * access, so they can be registered before the registry is filled, and a component assigned by a
 * script is what later native lookups find. Some of the bound lambdas hold a reference to the
 * engine, which must therefore outlive their use by the Lua state.
 */
#include "host/app/client_app_lua.h"

#include "engine/engine.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/core/procedure_component.h"
#include "framework/core/setting_component.h"
#include "framework/data_node/data_node_component.h"
#include "framework/entity/entity_component.h"
#include "framework/fsm/fsm_component.h"
#include "framework/http/download_component.h"
#include "framework/http/web_request_component.h"
#include "framework/localization/localization_component.h"
#include "framework/net/network_component.h"
#include "framework/object_pool/object_pool_component.h"
#include "framework/resource/resource_component.h"
#include "framework/scene/scene_component.h"
#include "framework/ui_forms/ui_component.h"
#include "host/app/app_lua.h"
#include "host/app/client_app.h"
#include "lua/class.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

namespace {
// Says no more than the base type because these entries are registered without their concrete
// class.
constexpr const char* kOtherEntry = "a framework component, or nil when the start scene lacks it";

void RegisterState(lua::Class<ClientApp>& cls) {
  // The bindings take addresses of static members, which exist for the whole program, so no
  // ClientApp object is needed. scaleWidth is also an input: when it is not 0,
  // setDesignContentScale uses the stored size and does not choose one.
  cls.StaticField("scaleWidth", &ClientApp::scaleWidth,
                  "render width chosen at start; 0 until then")
      .StaticField("scaleHeight", &ClientApp::scaleHeight,
                   "render height chosen at start; 0 until then")
      .StaticField("LoadingModel", &ClientApp::LoadingModel,
                   "a scene object slot for the scripts; the host never touches it")
      .StaticField("runPlatform", &ClientApp::runPlatform,
                   "the running platform's name, e.g. \"Android\"")
      .StaticField("Version", &ClientApp::Version, "the resource version shown to the player")
      // The start-up procedures give it its type.
      .StaticProperty(
          "resourceVersionInfo", [] { return nullptr; },
          "the version file of the last successful version check, or nil");
}

// The registry, in the order it is filled at start: the framework's entries typed, the host's
// as framework components until their subsystems register them.
void RegisterRegistry(lua::State& state) {
  namespace f = framework;
  // Registers an entry under the common base type, so the cast made on reading accepts whichever
  // framework component is stored. The name is copied into the property's own key, so the pointer
  // need not outlive the call.
  const auto other = [&state](const char* name) {
    RegisterClientAppEntry<f::FrameworkComponent>(state, name, kOtherEntry);
  };
  // A typed entry is cast on each read: if "Base" held a component that is not a BaseComponent, a
  // script would read an empty handle, where an entry made by other() would still return it.
  RegisterClientAppEntry<f::BaseComponent>(state, "Base", "the framework's base component");
  RegisterClientAppEntry<f::DataNodeComponent>(
      state, "DataNode", "the framework's data-node store (DataNodeComponent)");
  other("DataTable");
  other("Debugger");
  RegisterClientAppEntry<f::DownloadComponent>(state, "Download",
                                               "the framework's download manager");
  RegisterClientAppEntry<f::EntityComponent>(state, "Entity",
                                             "the framework's entity manager (EntityComponent)");
  RegisterClientAppEntry<f::EventComponent>(state, "Event", "the framework's event bus");
  RegisterClientAppEntry<f::FsmComponent>(state, "Fsm",
                                          "the framework's state-machine manager (FsmComponent)");
  RegisterClientAppEntry<f::LocalizationComponent>(state, "Localization",
                                                   "the framework's localization manager");
  RegisterClientAppEntry<f::NetworkComponent>(state, "Network", "the framework's network manager");
  RegisterClientAppEntry<f::ObjectPoolComponent>(
      state, "ObjectPool", "the framework's object-pool manager (ObjectPoolComponent)");
  RegisterClientAppEntry<f::ProcedureComponent>(state, "Procedure",
                                                "the framework's procedure manager");
  RegisterClientAppEntry<f::ResourceComponent>(state, "Resource",
                                               "the framework's resource manager");
  RegisterClientAppEntry<f::SceneComponent>(state, "Scene",
                                            "the framework's scene manager (SceneComponent)");
  RegisterClientAppEntry<f::SettingComponent>(state, "Setting", "the framework's settings store");
  other("Sound");
  RegisterClientAppEntry<f::UIComponent>(state, "UI",
                                         "the framework's UI-form manager (UIComponent)");
  RegisterClientAppEntry<f::WebRequestComponent>(state, "WebRequest",
                                                 "the framework's web-request manager");
  // The concrete types of these entries are not included here, which keeps this code independent
  // of the subsystems that own them. It has to run before those subsystems register their typed
  // versions, because the later registration is the one meant to stay.
  for (const char* name : {"Lua", "UINative", "Timer", "UIPackage", "PreLoad",
                           "SDK", "CustomResource"}) {
    other(name);
  }
}
}  // namespace

void RegisterClientAppScript(lua::State& state, engine::Engine& engine) {
  lua::Class<ClientApp> cls(
      state, "ClientApp", "The application's entry behaviour and the registry of every component");
  cls.Base<engine::Behaviour>();
  RegisterState(cls);
  // Takes the state and not cls, since each entry reopens the class by the name "ClientApp". The
  // class must already have been created above, where it gets its description.
  RegisterRegistry(state);
  // The screen is fetched on each call, not at registration. A call made after a size was stored
  // applies that size again with the width's parity flipped once more: 1921x1200 becomes
  // 1920x1200. If both statics are still 0, the choice is made anew from the current screen.
  cls.Static(
         "setDesignContentScale", [&engine] { ClientApp::setDesignContentScale(engine.screen()); },
         "chooses the render resolution from the screen (or from scaleWidth/scaleHeight)")
      .Static("Quit", &ClientApp::Quit, "asks the framework to shut down, ending the application")
      .StaticProperty(
          "touchTarget", [&engine] { return ClientApp::touchTarget(engine); },
          "the UI object the UI root reports under the latest touch, or nil")
      .Method("SetApplicationBrightnessTo", &ClientApp::SetApplicationBrightnessTo,
              "SetApplicationBrightnessTo(Brightness): Android screen brightness, 0 to 1 or "
              "negative for the system's; a no-op elsewhere")
      .Property("SystemScreenBrightness", &ClientApp::SystemScreenBrightness,
                "the brightness before the first change; -0.1 until captured");
}

}  // namespace hearth
