#pragma once
// The platform fixture's engine and Lua state (fixed 0.1 s frames, a 1280 x 720 screen) with a
// stage driven by a UIStage component, the toolkit classes registered and the
// Hud package (fixtures/hud_package.json) loaded. Helpers run Lua snippets and touch the screen
// at UI points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "framework/resource/asset.h"
#include "lua/lua_bridge.h"
#include "lua/platform/platform_api.h"
#include "lua/platform/platform_fixture.h"
#include "lua/uikit/uikit_lua.h"
#include "support/test_engine.h"
#include "uikit/stage.h"
#include "uikit/stage_component.h"

namespace hearth::lua::uikit::testing {

using platform::testing::Case;

class UikitTest : public platform::testing::PlatformTest {
 protected:
  UikitTest() {
    engine_->CreateObject("Stage").AddComponent<hearth::uikit::StageComponent>();
    LoadPackage();
    Register(*state_, *engine_);
    engine_->RunFrame();  // the stage component has started and sized the root
  }

  hearth::uikit::Stage& stage() { return hearth::uikit::Stage::Of(*engine_); }
  hearth::uikit::UiRoot& root() { return stage().root(); }

  bool Logged(const std::string& fragment) const { return log_.Contains(fragment); }

  // The engine's screen has its origin at the bottom left; the UI's at the top left.
  engine::Vector2 EnginePoint(float x, float y) const {
    return {x, static_cast<float>(engine_->screen().height()) - y};
  }
  // A finger down at one UI point, then up at another, a frame each.
  void Swipe(int finger, float x0, float y0, float x1, float y1) {
    engine_->input().InjectTouch(finger, EnginePoint(x0, y0));
    engine_->RunFrame();
    engine_->input().InjectTouch(finger, EnginePoint(x1, y1));
    engine_->RunFrame();
    engine_->input().InjectTouch(finger, EnginePoint(x1, y1), true);
    engine_->RunFrame();
  }
  void Tap(int finger, float x, float y) {
    engine_->input().InjectTouch(finger, EnginePoint(x, y));
    engine_->RunFrame();
    engine_->input().InjectTouch(finger, EnginePoint(x, y), true);
    engine_->RunFrame();
  }

 private:
  void LoadPackage() {
    std::ifstream in(std::string(HEARTH_TEST_DIR) + "/fixtures/hud_package.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    stage().packages().AddPackage(
        engine::ToBytes(text.str()), "hud_fui", "UI/Hud_",
        [](const std::string& name, const std::string&, framework::AssetKind kind,
           hearth::uikit::DestroyMethod&) -> std::shared_ptr<framework::Asset> {
          if (kind != framework::AssetKind::AudioClip) return nullptr;
          engine::Bytes ogg = engine::ToBytes("OggS-a-sound");
          return std::make_shared<framework::Asset>(name, kind, ogg,
                                                    framework::AudioClip::Read(ogg, name));
        });
  }
};

}  // namespace hearth::lua::uikit::testing
