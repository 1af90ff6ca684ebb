#pragma once
// The application's entry behaviour in the start scene: records the platform, fixes the render
// resolution and fills the registry through which every other part reaches the components.
// The registry is static (scripts read ClientApp.<Name>); ResetStatics clears it between runs.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"
// Complete here: every file that pushes the registry to scripts needs the channel manager's type.
#include "framework/net/network_component.h"
// Complete for the same reason: the web-request and download managers and the file services.
#include "framework/http/download_component.h"
#include "framework/http/web_request_component.h"
#include "host/services/custom_resource_component.h"

namespace hearth {

namespace engine {
class Screen;
}
namespace uikit {
class UiObject;
}
namespace framework {
class BaseComponent;
class EventComponent;
class FrameworkComponent;
class LocalizationComponent;
class ProcedureComponent;
class ResourceComponent;
class SettingComponent;
class UIComponent;
}  // namespace framework
class LuaComponent;
class PreLoadComponent;
class ResourceVersionInfo;
class SDKComponent;
class TimerComponent;
class UINativeComponent;
class UIPackageManager;

class ClientApp final : public engine::Behaviour {
 public:
  template <class T>
  using Entry = engine::Handle<T>;
  // Components that no part of the host builds yet are reached by their framework type only.
  using Other = Entry<framework::FrameworkComponent>;

  explicit ClientApp(engine::SceneObject& owner) : Behaviour(owner) {}

  // Class-level state.
  static int scaleWidth;
  static int scaleHeight;
  static Entry<engine::SceneObject> LoadingModel;
  static std::string runPlatform;
  static std::string Version;
  static std::shared_ptr<ResourceVersionInfo> resourceVersionInfo;

  // The registry, filled in this order at start.
  static Entry<framework::BaseComponent> Base;
  static Other DataNode;
  static Other DataTable;
  static Other Debugger;
  static Entry<framework::DownloadComponent> Download;
  static Other Entity;
  static Entry<framework::EventComponent> Event;
  static Other Fsm;
  static Entry<framework::LocalizationComponent> Localization;
  static Entry<framework::NetworkComponent> Network;
  static Other ObjectPool;
  static Entry<framework::ProcedureComponent> Procedure;
  static Entry<framework::ResourceComponent> Resource;
  static Other Scene;
  static Entry<framework::SettingComponent> Setting;
  static Other Sound;
  static Entry<framework::UIComponent> UI;
  static Entry<framework::WebRequestComponent> WebRequest;
  static Entry<LuaComponent> Lua;
  static Entry<UINativeComponent> UINative;
  static Entry<TimerComponent> Timer;
  static Entry<UIPackageManager> UIPackage;
  static Entry<PreLoadComponent> PreLoad;
  static Other QualitySetting;
  static Entry<SDKComponent> SDK;
  static Entry<CustomResourceComponent> CustomResource;

  // -0.1 until the system brightness is captured by the first brightness change. Shared with
  // the Android UI thread task, which may outlive this behaviour.
  static constexpr float kBrightnessNotCaptured = -0.1f;
  float SystemScreenBrightness() const { return system_brightness_->load(); }

  // Chooses the render resolution: a design of 1280x720 (below 1080 px of height) or 1920x1080,
  // stretched to the screen's aspect; only a screen larger than that design renders at it.
  static void setDesignContentScale(engine::Screen& screen);
  // Asks the framework to shut down with "quit", which ends the application.
  static void Quit();
  // Android only: posts the change to the activity's UI thread and returns at once.
  void SetApplicationBrightnessTo(float Brightness);
  // The UI object the UI root reports under the latest touch, or null.
  static std::shared_ptr<uikit::UiObject> touchTarget(engine::Engine& engine);

  // Names of the registry entries that are filled, in registry order (for start-up traces).
  static std::vector<std::string> FilledEntries();
  static void ResetStatics();

  void Awake() override;
  void Start() override;
  // The escape key (Android's back key) escapes the most recent script window.
  void Update() override;
  // The UI root disposes every window hanging from it.
  void OnDestroy() override;

 private:
  static void FillRegistry(engine::Engine& engine);
  std::shared_ptr<std::atomic<float>> system_brightness_ =
      std::make_shared<std::atomic<float>>(kBrightnessNotCaptured);
};

}  // namespace hearth
