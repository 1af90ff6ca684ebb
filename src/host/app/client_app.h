#pragma once
// The application's entry behaviour in the start scene: records the platform, fixes the render
// resolution and fills the registry through which every other part reaches the components.
// The registry is static (scripts read ClientApp.<Name>) and keyed by type: the host's subsystems
// declare their components' entries, so this class knows none of their types. ResetStatics
// clears it between runs.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "framework/core/framework_component.h"

namespace hearth {

namespace engine {
class Screen;
}
namespace uikit {
class UiObject;
}
struct Subsystem;

class ClientApp final : public engine::Behaviour {
 public:
  template <class T>
  using Entry = engine::Handle<T>;
  using Other = Entry<framework::FrameworkComponent>;
  using Finder = framework::FrameworkComponent* (*)(const framework::ComponentRegistry&);

  explicit ClientApp(engine::SceneObject& owner) : Behaviour(owner) {}

  // Class-level state.
  static int scaleWidth;
  static int scaleHeight;
  static Entry<engine::SceneObject> LoadingModel;
  static std::string runPlatform;
  static std::string Version;

  // The registry entry of component type T: null when T has no entry or the start scene lacks
  // the component. A pointer for immediate use, or a handle to keep.
  template <class T>
  static T* Get() {
    const int index = SlotOf<T>();
    return index < 0 ? nullptr : dynamic_cast<T*>(EntryAt(index).Get());
  }
  template <class T>
  static Entry<T> Component() {
    return Entry<T>(Get<T>());
  }
  // Gives type T the registry entry `name` (one of the names the registry lists); the entry is
  // then filled with the start scene's component of dynamic type T. Idempotent.
  template <class T>
  static void Declare(std::string_view name) {
    SlotOf<T>() = DeclareEntry(name, [](const framework::ComponentRegistry& registry) {
      return static_cast<framework::FrameworkComponent*>(registry.Get<T>());
    });
  }
  // The entry `name` as it stands (null when unfilled or unknown), and its replacement.
  static Other EntryNamed(std::string_view name);
  static void SetEntry(std::string_view name, Other component);

  // Makes a subsystem's hooks part of the application (idempotent; kept across ResetStatics).
  static void Install(const Subsystem& subsystem);
  static const std::vector<const Subsystem*>& Subsystems();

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
  // The escape key (Android's back key) goes to the subsystems (the UI escapes the most recent
  // script window).
  void Update() override;
  // The UI root disposes every window hanging from it.
  void OnDestroy() override;

 private:
  // The entry index of type T once declared, else -1: one per type, so a lookup is an index.
  template <class T>
  static int& SlotOf() {
    static int index = -1;
    return index;
  }
  static const Other& EntryAt(int index);
  static int DeclareEntry(std::string_view name, Finder finder);
  static void FillRegistry(engine::Engine& engine);
  std::shared_ptr<std::atomic<float>> system_brightness_ =
      std::make_shared<std::atomic<float>>(kBrightnessNotCaptured);
};

}  // namespace hearth
