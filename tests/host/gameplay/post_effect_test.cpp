// The colour adjustment effect on a real headless renderer: a camera's solid background goes grey
// at saturation 0 and darker at brightness 0.5; without its shader the picture passes unchanged.
// Set up and tuned from Lua, as a game does.
#include "host/gameplay/post_effect.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/camera.h"
#include "host/script_test.h"
#include "render/gpu_renderer.h"

namespace hearth {
namespace {

class ColorAdjustEffectTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    engine::EngineConfig config = BootConfig();
    config.application.screen_width = 32;
    config.application.screen_height = 32;
    StartEngine(config);
    InstallHost();
    auto installed = render::GpuRenderer::InstallHeadless(*engine_);
    ASSERT_TRUE(installed) << installed.error();
    renderer_ = *installed;
    engine::LoadScene(*engine_, kStartScene, "Assets/Game/Start.scene");
    engine_->RunFrame();
    engine::SceneObject& object = engine_->CreateObject("Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.8f, 0.2f, 0.4f, 1};
    effect_ = &object.AddComponent<ColorAdjustEffect>();
    L().SetGlobal("effect", effect_);
  }
  // The centre pixel of the next frame, as 0..255 channels.
  std::array<int, 3> Centre() {
    engine_->RunFrame();
    const engine::ScreenPixels frame = renderer_->ReadScreenPixels();
    const std::size_t i = (static_cast<std::size_t>(16) * frame.width + 16) * 4;
    return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
  }

  render::GpuRenderer* renderer_ = nullptr;
  ColorAdjustEffect* effect_ = nullptr;
};

bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(a[c] - b[c]) > 3) return false;
  }
  return true;
}

TEST_F(ColorAdjustEffectTest, AdjustsThroughItsShaderAndPassesThroughWithoutOne) {
  const std::array<int, 3> original{204, 51, 102};
  EXPECT_TRUE(Near(Centre(), original)) << "no shader: unchanged";
  EXPECT_TRUE(Eval<bool>("return effect._Material == nil"));

  Exec("effect.shader = Shader.Find('Hidden/ColorAdjustEffect')");
  EXPECT_TRUE(Near(Centre(), original)) << "every value at 1: unchanged";
  EXPECT_TRUE(Eval<bool>("return effect._Material ~= nil"));

  Exec("effect.saturation = 0");
  const std::array<int, 3> grey = Centre();
  EXPECT_TRUE(Near(grey, {grey[0], grey[0], grey[0]}))
      << grey[0] << " " << grey[1] << " " << grey[2];
  Exec("effect.saturation = 1; effect.brightness = 0.5");
  EXPECT_TRUE(Near(Centre(), {102, 26, 51}));
}

}  // namespace
}  // namespace hearth
