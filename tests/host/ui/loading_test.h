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

#include "framework/core/setting_component.h"
#include "host/ui/loading_ui_logic.h"
#include "host/ui/ui_native_component.h"
#include "support/loading_screen_probe.h"
#include "ui_test.h"
#include "uikit/ui_event.h"

namespace hearth::testing {

inline constexpr const char* kLoadingScreen = "UI/Prefabs/loading_1000";

class LoadingTest : public UiTest, protected LoadingScreenProbe {
 protected:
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
  UINativeComponent& native() { return *ClientApp::Component<UINativeComponent>(); }
  int id() const { return id_; }

  void SetShowProgress(std::optional<bool> on) {
    framework::SettingComponent& setting = *ClientApp::Component<framework::SettingComponent>();
    if (on) {
      setting.SetBool(LoadingUILogic::kShowProgressKey, *on);
    } else {
      setting.RemoveSetting(LoadingUILogic::kShowProgressKey);
    }
  }

 private:
  int id_ = -1;
};

}  // namespace hearth::testing
