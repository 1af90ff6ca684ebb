#include "host/app/client_app.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/engine.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/core/procedure_component.h"
#include "framework/core/setting_component.h"
#include "framework/http/download_component.h"
#include "framework/http/web_request_component.h"
#include "framework/localization/localization_component.h"
#include "framework/net/network_component.h"
#include "framework/resource/resource_component.h"
#include "framework/ui_forms/ui_component.h"
#include "host/app/asset_utility.h"
#include "host/app/subsystem.h"
#include "uikit/stage.h"

namespace hearth {

int ClientApp::scaleWidth = 0;
int ClientApp::scaleHeight = 0;
ClientApp::Entry<engine::SceneObject> ClientApp::LoadingModel;
std::string ClientApp::runPlatform;
std::string ClientApp::Version;

namespace {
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

// One registry entry: its script name, the framework type name it is found by until a subsystem
// declares its type, and the component it holds.
struct RegistryEntry {
  std::string name;
  std::string type_name;
  ClientApp::Other component;
  ClientApp::Finder finder = nullptr;
};

template <class T>
framework::FrameworkComponent* Find(const framework::ComponentRegistry& registry) {
  return registry.Get<T>();
}

struct Registry {
  std::vector<RegistryEntry> entries;
  std::unordered_map<std::type_index, int> by_type;
  std::vector<std::string> names;
  std::vector<const Subsystem*> subsystems;

  int IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
  template <class T>
  void Typed(const char* name, const char* type_name) {
    entries.push_back({name, type_name, {}, &Find<T>});
    by_type.emplace(typeid(T), static_cast<int>(entries.size()) - 1);
  }
  void Named(const char* name, const char* type_name) {
    entries.push_back({name, type_name, {}, nullptr});
  }
};

// The registry in the order it is filled at start. Entries of the framework's components are
// typed here; the host's subsystems declare theirs.
Registry& TheRegistry() {
  static Registry registry = [] {
    namespace f = framework;
    Registry r;
    r.Typed<f::BaseComponent>("Base", "BaseComponent");
    r.Named("DataNode", "DataNodeComponent");
    r.Named("DataTable", "DataTableComponent");
    r.Named("Debugger", "DebuggerComponent");
    r.Typed<f::DownloadComponent>("Download", "DownloadComponent");
    r.Named("Entity", "EntityComponent");
    r.Typed<f::EventComponent>("Event", "EventComponent");
    r.Named("Fsm", "FsmComponent");
    r.Typed<f::LocalizationComponent>("Localization", "LocalizationComponent");
    r.Typed<f::NetworkComponent>("Network", "NetworkComponent");
    r.Named("ObjectPool", "ObjectPoolComponent");
    r.Typed<f::ProcedureComponent>("Procedure", "ProcedureComponent");
    r.Typed<f::ResourceComponent>("Resource", "ResourceComponent");
    r.Named("Scene", "SceneComponent");
    r.Typed<f::SettingComponent>("Setting", "SettingComponent");
    r.Named("Sound", "SoundComponent");
    r.Typed<f::UIComponent>("UI", "UIComponent");
    r.Typed<f::WebRequestComponent>("WebRequest", "WebRequestComponent");
    r.Named("Lua", "LuaComponent");
    r.Named("UINative", "UINativeComponent");
    r.Named("Timer", "TimerComponent");
    r.Named("UIPackage", "UIPackageManager");
    r.Named("PreLoad", "PreLoadComponent");
    r.Named("QualitySetting", "QualitySettingComponent");
    r.Named("SDK", "SDKComponent");
    r.Named("CustomResource", "CustomResourceComponent");
    for (const RegistryEntry& entry : r.entries) r.names.push_back(entry.name);
    return r;
  }();
  return registry;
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
  if (auto* base = Get<framework::BaseComponent>(); base != nullptr) {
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

int ClientApp::EntryIndex(std::type_index type) {
  const Registry& registry = TheRegistry();
  auto it = registry.by_type.find(type);
  return it == registry.by_type.end() ? -1 : it->second;
}

ClientApp::Other ClientApp::EntryAt(int index) {
  return TheRegistry().entries[static_cast<std::size_t>(index)].component;
}

void ClientApp::DeclareEntry(std::string_view name, std::type_index type, Finder finder) {
  Registry& registry = TheRegistry();
  const int index = registry.IndexOf(name);
  if (index < 0)
    throw std::logic_error("ClientApp has no registry entry named " + std::string(name));
  registry.entries[static_cast<std::size_t>(index)].finder = finder;
  registry.by_type[type] = index;
}

ClientApp::Other ClientApp::EntryNamed(std::string_view name) {
  const Registry& registry = TheRegistry();
  const int index = registry.IndexOf(name);
  return index < 0 ? Other() : registry.entries[static_cast<std::size_t>(index)].component;
}

void ClientApp::SetEntry(std::string_view name, Other component) {
  Registry& registry = TheRegistry();
  const int index = registry.IndexOf(name);
  if (index >= 0)
    registry.entries[static_cast<std::size_t>(index)].component = std::move(component);
}

const std::vector<std::string>& ClientApp::EntryNames() {
  return TheRegistry().names;
}

void ClientApp::Install(const Subsystem& subsystem) {
  std::vector<const Subsystem*>& installed = TheRegistry().subsystems;
  for (const Subsystem* known : installed) {
    if (known == &subsystem) return;
  }
  installed.push_back(&subsystem);
}

const std::vector<const Subsystem*>& ClientApp::Subsystems() {
  return TheRegistry().subsystems;
}

void ClientApp::FillRegistry(engine::Engine& engine) {
  const framework::ComponentRegistry& components = framework::Components(engine);
  for (RegistryEntry& entry : TheRegistry().entries) {
    entry.component = Other(entry.finder != nullptr ? entry.finder(components)
                                                    : components.GetByName(entry.type_name));
  }
}

std::vector<std::string> ClientApp::FilledEntries() {
  std::vector<std::string> filled;
  for (const RegistryEntry& entry : TheRegistry().entries) {
    if (!entry.component.IsNull()) filled.push_back(entry.name);
  }
  return filled;
}

void ClientApp::ResetStatics() {
  scaleWidth = 0;
  scaleHeight = 0;
  LoadingModel.Reset();
  runPlatform.clear();
  Version.clear();
  for (RegistryEntry& entry : TheRegistry().entries) entry.component.Reset();
  for (const Subsystem* subsystem : TheRegistry().subsystems) {
    if (subsystem->reset_statics != nullptr) subsystem->reset_statics();
  }
}

void ClientApp::Awake() {
  AssetUtility::SetPersistentDataPath(engine().application().persistentDataPath());
}

void ClientApp::Start() {
  runPlatform = engine().application().platform_name();
  setDesignContentScale(engine().screen());
  FillRegistry(engine());
  for (const Subsystem* subsystem : TheRegistry().subsystems) {
    if (subsystem->on_start != nullptr) subsystem->on_start(engine());
  }
}

void ClientApp::Update() {
  if (!engine().input().GetKeyDown(engine::KeyCode::Escape)) return;
  for (const Subsystem* subsystem : TheRegistry().subsystems) {
    if (subsystem->on_escape != nullptr) subsystem->on_escape(engine());
  }
}

void ClientApp::OnDestroy() {
  uikit::Stage::Of(engine()).root().RemoveChildren(true);
}

std::shared_ptr<uikit::UiObject> ClientApp::touchTarget(engine::Engine& engine) {
  return uikit::Stage::Of(engine).root().touch_target().get();
}

}  // namespace hearth
