#pragma once
// UI-helper tests through the real host: the start scene booted (with the UI stage and
// EmitManager), the Helpers package (fixtures/helpers_package.json) in the toolkit and its
// "Main" window under the UI root as the script global `main`. Touches are given at UI points.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/camera.h"
#include "host/script_test.h"
#include "host/ui/emit_manager.h"
#include "lua/uikit/ui_object_stack.h"
#include "uikit/stage.h"

namespace hearth::testing {

class UiHelpersTest : public ScriptTest {
 protected:
  static constexpr double kFrame = 0.1;

  void SetUp() override {
    ScriptTest::SetUp();
    EmitManager::ResetStatics();
    Boot(kFrame);
    AddPackage();
    Exec(R"(
      main = UiPackageRegistry.inst:CreateObject("Helpers", "Main")
      UiRoot.inst:AddChild(main))");
  }
  void TearDown() override {
    ScriptTest::TearDown();
    EmitManager::ResetStatics();
  }

  uikit::Stage& stage() { return uikit::Stage::Of(*engine_); }
  uikit::UiRoot& root() { return stage().root(); }
  template <class T>
  std::shared_ptr<T> Global(const std::string& name) {
    return L().GetGlobal<std::shared_ptr<T>>(name);
  }

  // The engine's screen has its origin at the bottom left, the UI's at the top left.
  engine::Vector2 At(float x, float y) const {
    return {x, static_cast<float>(engine_->screen().height()) - y};
  }
  void Press(int finger, float x, float y) {
    engine_->input().InjectTouch(finger, At(x, y));
    engine_->RunFrame();
  }
  void Release(int finger, float x, float y) {
    engine_->input().InjectTouch(finger, At(x, y), true);
    engine_->RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }

  engine::Camera& AddMainCamera() {
    engine::SceneObject& object = engine_->CreateObject("Main Camera");
    object.set_tag("MainCamera");
    object.transform().set_position({0, 0, -10});
    return object.AddComponent<engine::Camera>();
  }

 private:
  void AddPackage() {
    std::ifstream in(std::string(HEARTH_TEST_DIR) + "/fixtures/helpers_package.json");
    std::stringstream text;
    text << in.rdbuf();
    stage().packages().AddPackage(engine::ToBytes(text.str()), "helpers_fui", "UI/Helpers_", {});
  }
};

}  // namespace hearth::testing
