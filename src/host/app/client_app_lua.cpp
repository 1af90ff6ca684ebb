#include "engine/engine.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/localization/localization_component.h"
#include "framework/core/procedure_component.h"
#include "framework/resource/resource_component.h"
#include "framework/core/setting_component.h"
#include "framework/ui_forms/ui_component.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_api.h"
#include "host/sdk/sdk_component.h"
#include "host/startup/pre_load_component.h"
#include "host/startup/resource_version_info.h"
#include "host/timers/timer_component.h"
#include "host/ui/ui_native_component.h"
#include "host/ui/ui_package_manager.h"
#include "lua/class.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

namespace {
constexpr const char* kOtherEntry = "a framework component, or nil when the start scene lacks it";

void RegisterState(lua::Class<ClientApp>& cls) {
  cls.StaticField("scaleWidth", &ClientApp::scaleWidth,
                  "render width chosen at start; 0 until then")
      .StaticField("scaleHeight", &ClientApp::scaleHeight,
                   "render height chosen at start; 0 until then")
      .StaticField("LoadingModel", &ClientApp::LoadingModel,
                   "a scene object slot for the scripts; the host never touches it")
      .StaticField("runPlatform", &ClientApp::runPlatform,
                   "the running platform's name, e.g. \"Android\"")
      .StaticField("Version", &ClientApp::Version, "the resource version shown to the player")
      .StaticField("resourceVersionInfo", &ClientApp::resourceVersionInfo,
                   "the version file of the last successful version check, or nil");
}

// The registry, in the order it is filled at start.
void RegisterRegistry(lua::Class<ClientApp>& cls) {
  using A = ClientApp;
  cls.StaticField("Base", &A::Base, "the framework's base component")
      .StaticField("DataNode", &A::DataNode, kOtherEntry)
      .StaticField("DataTable", &A::DataTable, kOtherEntry)
      .StaticField("Debugger", &A::Debugger, kOtherEntry)
      .StaticField("Download", &A::Download, "the framework's download manager")
      .StaticField("Entity", &A::Entity, kOtherEntry)
      .StaticField("Event", &A::Event, "the framework's event bus")
      .StaticField("Fsm", &A::Fsm, kOtherEntry)
      .StaticField("Localization", &A::Localization, "the framework's localization manager")
      .StaticField("Network", &A::Network, "the framework's network manager")
      .StaticField("ObjectPool", &A::ObjectPool, kOtherEntry)
      .StaticField("Procedure", &A::Procedure, "the framework's procedure manager")
      .StaticField("Resource", &A::Resource, "the framework's resource manager")
      .StaticField("Scene", &A::Scene, kOtherEntry)
      .StaticField("Setting", &A::Setting, "the framework's settings store")
      .StaticField("Sound", &A::Sound, kOtherEntry)
      .StaticField("UI", &A::UI, "the framework's UI-form manager (UIComponent)")
      .StaticField("WebRequest", &A::WebRequest, "the framework's web-request manager")
      .StaticField("Lua", &A::Lua, "the Lua host (LuaComponent)")
      .StaticField("UINative", &A::UINative, "the native windows (UINativeComponent)")
      .StaticField("Timer", &A::Timer, "the timer component (TimerComponent)")
      .StaticField("UIPackage", &A::UIPackage, "the UI package registry (UIPackageManager)")
      .StaticField("PreLoad", &A::PreLoad, "the preloader (PreLoadComponent)")
      .StaticField("QualitySetting", &A::QualitySetting, kOtherEntry)
      .StaticField("SDK", &A::SDK, "the platform SDK bridge (SDKComponent)")
      .StaticField("CustomResource", &A::CustomResource,
                   "downloads, web pictures and asset loads for scripts (CustomResourceComponent)");
}
}  // namespace

void RegisterClientAppScript(lua::State& state, engine::Engine& engine) {
  lua::Class<ClientApp> cls(
      state, "ClientApp", "The application's entry behaviour and the registry of every component");
  cls.Base<engine::Behaviour>();
  RegisterState(cls);
  RegisterRegistry(cls);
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
