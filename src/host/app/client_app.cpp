/*
 * Runs the application's start-up, escape-key and teardown steps, and keeps the process-wide
 * registry of named components. Awake sets the persistent data folder; Start then records the
 * platform, fixes the resolution and fills the registry before it calls the subsystems' start
 * hooks, so a hook can already look components up. A subsystem installed after Start misses its
 * start hook. ResetStatics empties the components between runs but keeps entry names, finders and
 * installed subsystems.
 */
#include "host/app/client_app.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/engine.h"
#include "framework/core/base_component.h"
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
  // The largest int has no exact float and converts to 2147483648, hence >= in the upper test.
  // Casting a value outside int's range would be undefined behaviour, so the test has to come
  // before the cast.
  if (!std::isfinite(floored) || floored < static_cast<float>(std::numeric_limits<int>::min()) ||
      floored >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(floored);
}

// One registry entry: its script name, the framework type name it is found by until a subsystem
// declares its type, and the component it holds.
struct RegistryEntry {
  const char* name;
  const char* type_name;
  ClientApp::Other component{};
  ClientApp::Finder finder = nullptr;
};

// An entry's position is the index that ClientApp caches for each declared type, so entries must
// not be inserted, removed or reordered while the program runs.
struct Registry {
  // In the order the registry is filled at start; the subsystems declare the entries' types
  // (the app those of the framework's components).
  std::vector<RegistryEntry> entries = {
      {"Base", "BaseComponent"},
      {"DataNode", "DataNodeComponent"},
      {"DataTable", "DataTableComponent"},
      {"Debugger", "DebuggerComponent"},
      {"Download", "DownloadComponent"},
      {"Entity", "EntityComponent"},
      {"Event", "EventComponent"},
      {"Fsm", "FsmComponent"},
      {"Localization", "LocalizationComponent"},
      {"Network", "NetworkComponent"},
      {"ObjectPool", "ObjectPoolComponent"},
      {"Procedure", "ProcedureComponent"},
      {"Resource", "ResourceComponent"},
      {"Scene", "SceneComponent"},
      {"Setting", "SettingComponent"},
      {"Sound", "SoundComponent"},
      {"UI", "UIComponent"},
      {"WebRequest", "WebRequestComponent"},
      {"Lua", "LuaComponent"},
      {"UINative", "UINativeComponent"},
      {"Timer", "TimerComponent"},
      {"UIPackage", "UIPackageManager"},
      {"PreLoad", "PreLoadComponent"},
      {"QualitySetting", "QualitySettingComponent"},
      {"SDK", "SDKComponent"},
      {"CustomResource", "CustomResourceComponent"},
  };
  // Not owned: each subsystem must live as long as the registry. Hooks run in the order of
  // installation.
  std::vector<const Subsystem*> subsystems;

  RegistryEntry* Find(std::string_view name) {
    for (RegistryEntry& entry : entries) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }
};

Registry& TheRegistry() {
  // Built on first use, so a call made while other static objects are still being initialized
  // finds a complete registry.
  static Registry registry;
  return registry;
}
}  // namespace

void ClientApp::setDesignContentScale(engine::Screen& screen) {
  // A nonzero scaleWidth counts as a preset size and skips the choice; a preset height alone ends
  // the call.
  if (scaleWidth == 0) {
    if (scaleHeight != 0) return;
    const engine::Resolution current = screen.currentResolution();
    const int w = current.width;
    const int h = current.height;
    int dw = h < 1080 ? 1280 : 1920;
    int dh = h < 1080 ? 720 : 1080;
    const float screen_aspect = static_cast<float>(w) / static_cast<float>(h);
    const float design_aspect = static_cast<float>(dw) / static_cast<float>(dh);
    // The design only grows, along one axis. A 2560x1600 screen has aspect 1.6, below 1920/1080,
    // so the height becomes 1920 / 1.6 = 1200 and the width stays 1920.
    if (design_aspect < screen_aspect) {
      dw = FloorToInt(screen_aspect * static_cast<float>(dh));
    } else if (design_aspect > screen_aspect) {
      dh = FloorToInt(static_cast<float>(dw) / screen_aspect);
    }
    // For 2560x1600 the ratio is 1920 / 2560 = 0.75, so 1920x1200 is stored. A 1280x720 screen
    // gives exactly 1, so both statics stay 0 and the resolution is left alone.
    if (w != 0 && static_cast<float>(dw) / static_cast<float>(w) < 1) {
      scaleWidth = dw;
      scaleHeight = dh;
    }
  }
  // Also stops the negative width that a zero screen height leads to: the aspect is then infinite
  // and FloorToInt returns the most negative integer.
  if (scaleWidth > 0 && scaleHeight > 0) {
    // Flip the width's parity: odd widths go down by one, even widths up by one.
    scaleWidth = scaleWidth % 2 != 0 ? scaleWidth - 1 : scaleWidth + 1;
    screen.SetResolution(scaleWidth, scaleHeight, true);
  }
}

void ClientApp::Quit() {
  // Without a base component in the registry, as before Start or after ResetStatics, this does
  // nothing.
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
    // Only the first change stores the old value; later ones would otherwise record a brightness
    // set here. The separate load and store are enough because these tasks run one after another
    // on the same UI thread.
    if (captured->load() == kBrightnessNotCaptured) captured->store(attributes.screenBrightness);
    attributes.screenBrightness = Brightness;
    bridge->SetWindowAttributes(attributes);
  });
}

// Has no bounds check: Get turns away -1 first, and other indexes come from DeclareEntry.
const ClientApp::Other& ClientApp::EntryAt(int index) {
  return TheRegistry().entries[static_cast<std::size_t>(index)].component;
}

// An unknown name throws here, so a misspelling fails at declaration, while EntryNamed and
// SetEntry let it pass quietly. The index is the distance from the first entry: "Base" gives 0,
// "DataNode" gives 1.
int ClientApp::DeclareEntry(std::string_view name, Finder finder) {
  RegistryEntry* entry = TheRegistry().Find(name);
  if (entry == nullptr)
    throw std::logic_error(fmt::format("ClientApp has no registry entry named {}", name));
  entry->finder = finder;
  return static_cast<int>(entry - TheRegistry().entries.data());
}

ClientApp::Other ClientApp::EntryNamed(std::string_view name) {
  const RegistryEntry* entry = TheRegistry().Find(name);
  return entry == nullptr ? Other() : entry->component;
}

void ClientApp::SetEntry(std::string_view name, Other component) {
  if (RegistryEntry* entry = TheRegistry().Find(name); entry != nullptr) {
    entry->component = std::move(component);
  }
}

void ClientApp::Install(const Subsystem& subsystem) {
  std::vector<const Subsystem*>& installed = TheRegistry().subsystems;
  // Compared by address, so installing the same object twice does not run its hooks twice.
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
    // Overwrites whatever SetEntry stored earlier, and a component the scene lacks leaves its
    // entry null.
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
  // Entries are emptied before the reset hooks run, so a hook must not count on finding components
  // here.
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
  // No hook can consume the key: each subsystem that has an escape hook gets it.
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
