#pragma once
// The demo's loading screen ("loading_1000" from demo/Resources) opened through the native-window
// component of the booted start scene, with helpers that read its texts and controller pages
// back from the toolkit tree and click its buttons.
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>

#include "framework/setting_component.h"
#include "host/ui/loading_ui_logic.h"
#include "host/ui/ui_native_component.h"
#include "ui_test.h"
#include "uikit/ui_event.h"

namespace hearth::testing {

inline constexpr const char* kLoadingScreen = "UI/Prefabs/loading_1000";

class LoadingTest : public UiTest {
 protected:
  static constexpr auto kPatience = std::chrono::seconds(20);

  void SetUp() override {
    UiTest::SetUp();
    framework::BuiltinResources::Of(*engine_).SetFolder(DemoResources());
  }
  static std::filesystem::path DemoResources() {
    return std::filesystem::path(HEARTH_SOURCE_DIR) / "demo" / "Resources";
  }

  // Opens the screen with the demo's dictionary and runs its first frame.
  LoadingUILogic& OpenScreen() {
    native().SetUixmlName("loading");
    id_ = native().OpenUIForm(kLoadingScreen);
    engine_->RunFrame();
    return *LoadingUILogic::Instance();
  }
  UINativeComponent& native() { return *ClientApp::UINative; }
  int id() const { return id_; }

  // The object at a path of child names below the screen's "Main".
  std::shared_ptr<uikit::UiObject> At(std::initializer_list<std::string_view> path) {
    std::shared_ptr<uikit::UiObject> at = LoadingUILogic::Instance()->MainWin().get();
    for (std::string_view step : path) {
      auto* component = dynamic_cast<uikit::UiComponent*>(at.get());
      at = component != nullptr ? component->GetChild(step).get() : nullptr;
      if (!at) return nullptr;
    }
    return at;
  }
  template <class T>
  std::shared_ptr<T> Get(std::initializer_list<std::string_view> path) {
    return std::dynamic_pointer_cast<T>(At(path));
  }
  std::string Text(std::initializer_list<std::string_view> path) {
    auto field = Get<uikit::UiTextField>(path);
    return field ? field->text() : "<no text field>";
  }
  std::string Title(std::initializer_list<std::string_view> path) {
    auto button = Get<uikit::UiButton>(path);
    return button ? button->title() : "<no button>";
  }
  int Page(std::initializer_list<std::string_view> path) {
    auto component = Get<uikit::UiComponent>(path);
    uikit::UiController* c = component ? component->GetController("c1") : nullptr;
    return c != nullptr ? c->selected_index() : -1;
  }
  int ScreenPage() { return Page({"n10"}); }
  int BoxPage() { return Page({"n10", "n10"}); }
  std::string StatusText() { return Text({"n10", "n6"}); }
  std::string BoxText() { return Text({"n10", "n10", "n17"}); }
  void Click(std::initializer_list<std::string_view> path) {
    auto object = At(path);
    ASSERT_NE(object, nullptr);
    uikit::UiEvent click;
    click.type = std::string(uikit::kEventClick);
    click.target = object;
    object->Dispatch(click);
  }
  void ClickYes() { Click({"n10", "n10", "n16"}); }
  void ClickNo() { Click({"n10", "n10", "n15"}); }
  void ClickOk() { Click({"n10", "n10", "n18"}); }

  void SetShowProgress(std::optional<bool> on) {
    framework::SettingComponent& setting = *ClientApp::Setting;
    if (on) {
      setting.SetBool(LoadingUILogic::kShowProgressKey, *on);
    } else {
      setting.RemoveSetting(LoadingUILogic::kShowProgressKey);
    }
  }

  // Runs frames until `done` holds; a failure (never a hang) when the patience runs out.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "gave up waiting after " << kPatience.count() << " s";
        return false;
      }
      engine_->RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  int id_ = -1;
};

}  // namespace hearth::testing
