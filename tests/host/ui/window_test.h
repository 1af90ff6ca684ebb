#pragma once
// Script-bound windows through the real host: the start scene with the UI-form manager and the
// package manager, resources read from this folder's fixtures (window templates Bag, Shop, Mail,
// Tips and Effects, all drawn from the package "Test"), the UI groups of the launch procedure,
// and window scripts put into the Lua host's store by the tests. Scripts record what happens
// with note(text); notes() returns the record joined by ",".
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "framework/resource/resource_component.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form.h"
#include "host/app/asset_utility.h"
#include "host/script_test.h"
#include "host/ui/ui_extension.h"
#include "host/ui/ui_logic.h"
#include "lua/uikit/uikit_lua.h"
#include "uikit/stage.h"

namespace hearth::testing {

class WindowTest : public ScriptTest {
 protected:
  static constexpr const char* kGroups[] = {"UI",     "Box",      "Guide", "Card",
                                            "MainUI", "EffectUI", "Main",  "Package"};

  void SetUp() override {
    ScriptTest::SetUp();
    UIExtension::ResetLists();
    Boot();
    ReadContentFrom(std::string(HEARTH_TEST_DIR) + "/fixtures");
    int depth = 0;
    for (const char* group : kGroups)
      ClientApp::Component<framework::UIComponent>()->AddUIGroup(group, depth++);
    // The toolkit's classes, unless the script interface already carries them.
    if (!L().registry().Info<uikit::UiObject>().named) lua::uikit::Register(L(), *engine_);
    Exec(R"(
      recorded = {}
      function note(text) recorded[#recorded + 1] = tostring(text) end)");
  }
  void TearDown() override {
    // A failing test shows what the host complained about.
    if (HasFailure()) {
      for (const LogLine& line : log_) {
        if (line.type != engine::LogType::Log) std::cerr << "log: " << line.message << "\n";
      }
    }
    UIExtension::ResetLists();
    ScriptTest::TearDown();
  }

  // Stores a window script under its module name (dots become folders), as the preload does.
  void AddScript(const std::string& fn, const std::string& code) {
    const std::string path = ModulePath(fn);
    const bool game = fn.find("ui.") != std::string::npos;
    const std::string key =
        game ? AssetUtility::GetLuaScriptsPath(path) : AssetUtility::GetLaunchLuaScriptsPath(path);
    ClientApp::Component<LuaComponent>()->AddScripts(key, engine::Bytes(code.begin(), code.end()));
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  // Runs frames until no form is loading any more. Templates are read on the resource
  // manager's reader thread, so this waits for it (a generous bound keeps a broken load from
  // hanging the test).
  void Settle() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (
        !ClientApp::Component<framework::UIComponent>()->GetAllLoadingUIFormSerialIds().empty() &&
        std::chrono::steady_clock::now() < give_up) {
      Frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames();  // queued events reach their handlers
  }
  void PressEscape() {
    engine_->input().InjectKey(engine::KeyCode::Escape, true);
    Frames();
    engine_->input().InjectKey(engine::KeyCode::Escape, false);
    Frames();
  }

  // A touch down and up at a toolkit screen point (origin top left), a frame each.
  void Tap(float x, float y) {
    const engine::Vector2 point{x, static_cast<float>(engine_->screen().height()) - y};
    engine_->input().InjectTouch(0, point);
    Frames();
    engine_->input().InjectTouch(0, point, true);
    Frames();
  }

  std::string notes() { return Eval<std::string>("return table.concat(recorded, ',')"); }
  void ClearNotes() { Exec("recorded = {}"); }

  // The window logic of an open form, or nullptr.
  UILogic* Logic(int serialId) {
    framework::UIForm* form = ClientApp::Component<framework::UIComponent>()->GetUIForm(serialId);
    return form != nullptr ? dynamic_cast<UILogic*>(form->Logic()) : nullptr;
  }
  bool IsOpen(int serialId) {
    return ClientApp::Component<framework::UIComponent>()->HasUIForm(serialId);
  }
  uikit::UiRoot& root() { return uikit::Stage::Of(*engine_).root(); }
};

}  // namespace hearth::testing
