#include "host/app/client_app.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/asset_extensions.h"
#include "engine/engine.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/localization/localization_component.h"
#include "framework/core/procedure_component.h"
#include "framework/resource/resource_component.h"
#include "framework/core/setting_component.h"
#include "framework/ui_forms/ui_component.h"
#include "host/app/asset_utility.h"
#include "host/luahost/lua_component.h"
#include "host/scenes/scene_extension.h"
#include "host/sdk/sdk_component.h"
#include "host/services/localization_helper.h"
#include "host/startup/pre_load_component.h"
#include "host/startup/resource_version_info.h"
#include "host/timers/timer_component.h"
#include "host/ui/emit_manager.h"
#include "host/ui/ui_extension.h"
#include "host/ui/ui_native_component.h"
#include "host/ui/ui_package_manager.h"
#include "uikit/stage.h"

namespace hearth {

int ClientApp::scaleWidth = 0;
int ClientApp::scaleHeight = 0;
ClientApp::Entry<engine::SceneObject> ClientApp::LoadingModel;
std::string ClientApp::runPlatform;
std::string ClientApp::Version;
std::shared_ptr<ResourceVersionInfo> ClientApp::resourceVersionInfo;

ClientApp::Entry<framework::BaseComponent> ClientApp::Base;
ClientApp::Other ClientApp::DataNode;
ClientApp::Other ClientApp::DataTable;
ClientApp::Other ClientApp::Debugger;
ClientApp::Entry<framework::DownloadComponent> ClientApp::Download;
ClientApp::Other ClientApp::Entity;
ClientApp::Entry<framework::EventComponent> ClientApp::Event;
ClientApp::Other ClientApp::Fsm;
ClientApp::Entry<framework::LocalizationComponent> ClientApp::Localization;
ClientApp::Entry<framework::NetworkComponent> ClientApp::Network;
ClientApp::Other ClientApp::ObjectPool;
ClientApp::Entry<framework::ProcedureComponent> ClientApp::Procedure;
ClientApp::Entry<framework::ResourceComponent> ClientApp::Resource;
ClientApp::Other ClientApp::Scene;
ClientApp::Entry<framework::SettingComponent> ClientApp::Setting;
ClientApp::Other ClientApp::Sound;
ClientApp::Entry<framework::UIComponent> ClientApp::UI;
ClientApp::Entry<framework::WebRequestComponent> ClientApp::WebRequest;
ClientApp::Entry<LuaComponent> ClientApp::Lua;
ClientApp::Entry<UINativeComponent> ClientApp::UINative;
ClientApp::Entry<TimerComponent> ClientApp::Timer;
ClientApp::Entry<UIPackageManager> ClientApp::UIPackage;
ClientApp::Entry<PreLoadComponent> ClientApp::PreLoad;
ClientApp::Other ClientApp::QualitySetting;
ClientApp::Entry<SDKComponent> ClientApp::SDK;
ClientApp::Entry<CustomResourceComponent> ClientApp::CustomResource;

namespace {
constexpr const char* kStartScene = "Assets/Game/Start";
constexpr const char* kNoAndroidBridge = "SetApplicationBrightnessTo: no Android bridge";

// Rounds down; an infinite or out-of-range value becomes the most negative 32-bit integer, as
// the engine's float-to-int conversion does.
int FloorToInt(float value) {
  const float floored = std::floor(value);
  if (!std::isfinite(floored) || floored < static_cast<float>(std::numeric_limits<int>::min()) ||
      floored >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(floored);
}

// One registry entry: its property name, how to fill it, whether it is filled.
struct RegistryEntry {
  const char* property;
  std::function<void(const framework::ComponentRegistry&)> fill;
  std::function<void()> reset;
  std::function<bool()> filled;
};

// An entry whose component class exists: looked up by type.
template <class T>
RegistryEntry Typed(const char* property, engine::Handle<T>& slot) {
  return {property,
          [&slot](const framework::ComponentRegistry& r) { slot = engine::Handle<T>(r.Get<T>()); },
          [&slot] { slot.Reset(); }, [&slot] { return !slot.IsNull(); }};
}

// An entry reached by its framework type name only.
RegistryEntry Named(const char* property, const char* type_name, ClientApp::Other& slot) {
  return {property,
          [&slot, type_name](const framework::ComponentRegistry& r) {
            slot = ClientApp::Other(r.GetByName(type_name));
          },
          [&slot] { slot.Reset(); }, [&slot] { return !slot.IsNull(); }};
}
}  // namespace

void ClientApp::setDesignContentScale(engine::Screen& screen) {
  if (scaleWidth == 0) {
    if (scaleHeight != 0) return;
    const engine::Resolution current = screen.currentResolution();
    const int w = current.width;
    const int h = current.height;
    int dw = h < 1080 ? 1280 : 1920;
    int dh = h < 1080 ? 720 : 1080;
    const float screen_aspect = static_cast<float>(w) / static_cast<float>(h);
    const float design_aspect = static_cast<float>(dw) / static_cast<float>(dh);
    if (design_aspect < screen_aspect) {
      dw = FloorToInt(screen_aspect * static_cast<float>(dh));
    } else if (design_aspect > screen_aspect) {
      dh = FloorToInt(static_cast<float>(dw) / screen_aspect);
    }
    if (w != 0 && static_cast<float>(dw) / static_cast<float>(w) < 1) {
      scaleWidth = dw;
      scaleHeight = dh;
    }
  }
  if (scaleWidth > 0 && scaleHeight > 0) {
    // Flip the width's parity: odd widths go down by one, even widths up by one.
    scaleWidth = scaleWidth % 2 != 0 ? scaleWidth - 1 : scaleWidth + 1;
    screen.SetResolution(scaleWidth, scaleHeight, true);
  }
}

void ClientApp::Quit() {
  if (framework::BaseComponent* base = Base.Get(); base != nullptr) {
    base->Shutdown(framework::ShutdownType::Quit);
  }
}

void ClientApp::SetApplicationBrightnessTo(float Brightness) {
  if (engine().application().platform() != engine::RuntimePlatform::Android) return;
  engine::AndroidBridge* bridge = engine().android();
  if (bridge == nullptr) {
    engine().log().Warning(kNoAndroidBridge);
    return;
  }
  bridge->RunOnUiThread([bridge, captured = system_brightness_, Brightness] {
    engine::AndroidWindowAttributes attributes = bridge->GetWindowAttributes();
    if (captured->load() == kBrightnessNotCaptured) captured->store(attributes.screenBrightness);
    attributes.screenBrightness = Brightness;
    bridge->SetWindowAttributes(attributes);
  });
}

namespace {
const std::vector<RegistryEntry>& Entries() {
  using A = ClientApp;
  static const std::vector<RegistryEntry> entries = {
      Typed("Base", A::Base),
      Named("DataNode", "DataNodeComponent", A::DataNode),
      Named("DataTable", "DataTableComponent", A::DataTable),
      Named("Debugger", "DebuggerComponent", A::Debugger),
      Typed("Download", A::Download),
      Named("Entity", "EntityComponent", A::Entity),
      Typed("Event", A::Event),
      Named("Fsm", "FsmComponent", A::Fsm),
      Typed("Localization", A::Localization),
      Typed("Network", A::Network),
      Named("ObjectPool", "ObjectPoolComponent", A::ObjectPool),
      Typed("Procedure", A::Procedure),
      Typed("Resource", A::Resource),
      Named("Scene", "SceneComponent", A::Scene),
      Typed("Setting", A::Setting),
      Named("Sound", "SoundComponent", A::Sound),
      Typed("UI", A::UI),
      Typed("WebRequest", A::WebRequest),
      Typed("Lua", A::Lua),
      Typed("UINative", A::UINative),
      Typed("Timer", A::Timer),
      Typed("UIPackage", A::UIPackage),
      Typed("PreLoad", A::PreLoad),
      Named("QualitySetting", "QualitySettingComponent", A::QualitySetting),
      Typed("SDK", A::SDK),
      Typed("CustomResource", A::CustomResource),
  };
  return entries;
}
}  // namespace

void ClientApp::FillRegistry(engine::Engine& engine) {
  const framework::ComponentRegistry& registry = framework::Components(engine);
  for (const RegistryEntry& entry : Entries()) entry.fill(registry);
}

std::vector<std::string> ClientApp::FilledEntries() {
  std::vector<std::string> filled;
  for (const RegistryEntry& entry : Entries()) {
    if (entry.filled()) filled.emplace_back(entry.property);
  }
  return filled;
}

void ClientApp::ResetStatics() {
  scaleWidth = 0;
  scaleHeight = 0;
  LoadingModel.Reset();
  runPlatform.clear();
  Version.clear();
  resourceVersionInfo.reset();
  for (const RegistryEntry& entry : Entries()) entry.reset();
  SceneExtension::ActiveScenePath.clear();
  // The other class-level state the scripts can reach, so that one run never sees another's.
  UIExtension::ResetLists();
  EmitManager::ResetStatics();
  SDKComponent::ResetStatics();
}

void ClientApp::Awake() {
  AssetUtility::SetPersistentDataPath(engine().application().persistentDataPath());
}

void ClientApp::Start() {
  SceneExtension::ActiveScenePath = std::string(kStartScene) + engine::kSceneExtension;
  runPlatform = engine().application().platform_name();
  setDesignContentScale(engine().screen());
  FillRegistry(engine());
  // The localization manager parses dictionaries with the game's own format.
  if (auto* localization = Localization.Get(); localization != nullptr && !localization->helper()) {
    localization->SetHelper(std::make_shared<LocalizationHelper>());
  }
}

void ClientApp::Update() {
  if (!engine().input().GetKeyDown(engine::KeyCode::Escape)) return;
  if (framework::UIComponent* ui = UI.Get(); ui != nullptr) UIExtension::EscapeUI(*ui);
}

void ClientApp::OnDestroy() {
  uikit::Stage::Of(engine()).root().RemoveChildren(true);
}

std::shared_ptr<uikit::UiObject> ClientApp::touchTarget(engine::Engine& engine) {
  return uikit::Stage::Of(engine).root().touch_target().get();
}

}  // namespace hearth
