// The demo's windows through the GPU renderer, as a player sees them: the loading screen with its
// Chinese texts and its progress bar, and the main window, against golden images (the toolkit
// builds the draw list, the renderer draws it over a cleared screen).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "golden.h"
#include "render_fixture.h"
#include "text/text_system.h"
#include "uikit/package_registry.h"
#include "uikit/ui_draw_builder.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_root.h"
#include "uikit/ui_text_field.h"

namespace hearth::testing {
namespace {

engine::Bytes ReadDemoPackage(const std::string& path) {
  std::ifstream in(std::string(HEARTH_SOURCE_DIR) + "/demo/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return engine::ToBytes(text.str());
}

// Half the demo's design size: the window's 720x1280 root is drawn onto a 360x640 screen.
class DemoWindowGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineConfig config;
    config.application.screen_width = 360;
    config.application.screen_height = 640;
    engine_ = MakeTestEngine(dir_.path(), 0.02, config);
    auto installed = render::GpuRenderer::InstallHeadless(*engine_);
    ASSERT_TRUE(installed) << installed.error();
    renderer_ = *installed;
    root_->set_size({720, 1280});
    renderer_->set_ui_source([this](uikit::UiDrawList& list) { builder_.Build(*root_, list); });
  }
  engine::ScreenPixels Frame() {
    engine_->RunFrame();
    return renderer_->ReadScreenPixels();
  }
  std::shared_ptr<uikit::UiComponent> Open(const std::string& path, const std::string& package) {
    registry_.AddPackage(ReadDemoPackage(path), package + "_fui", package + "_", nullptr);
    auto window =
        std::dynamic_pointer_cast<uikit::UiComponent>(registry_.CreateObject(package, "Main"));
    if (window) root_->AddChild(window);
    return window;
  }
  static uikit::UiObject& At(uikit::UiComponent& window, const std::vector<std::string>& path) {
    uikit::UiObject* at = &window;
    for (const auto& step : path) {
      at = dynamic_cast<uikit::UiComponent&>(*at).GetChild(step).get().get();
    }
    return *at;
  }
  static void SetText(uikit::UiComponent& window, const std::vector<std::string>& path,
                      std::string text) {
    dynamic_cast<uikit::UiTextField&>(At(window, path)).set_text(std::move(text));
  }

  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  render::GpuRenderer* renderer_ = nullptr;
  uikit::PackageRegistry registry_;
  text::TextSystem text_;
  uikit::DrawListBuilder builder_{text_, &registry_};
  std::shared_ptr<uikit::UiRoot> root_ = std::make_shared<uikit::UiRoot>();
};

TEST_F(DemoWindowGoldenTest, TheLoadingScreenWithItsChineseTextsAndProgress) {
  auto loading = Open("Resources/Loading_fui.bytes", "Loading");
  ASSERT_NE(loading, nullptr);
  SetText(*loading, {"n10", "n6"}, "正在检查资源更新…");
  SetText(*loading, {"n10", "n7"}, "1.2MB/3.4MB");
  SetText(*loading, {"n10", "n32_Ver"}, "版本 1.0.3");
  dynamic_cast<uikit::UiProgressBar&>(At(*loading, {"n10", "n9"})).set_value(40);
  At(*loading, {"n10", "n10"}).set_visible(false);  // the message box is closed
  EXPECT_TRUE(MatchesGolden("demo_loading", Frame()));
  EXPECT_LE(renderer_->lastFrameStats().draw_calls, 8);
}

TEST_F(DemoWindowGoldenTest, TheMainWindow) {
  auto main = Open("Assets/Game/BuildResources/UI/Main_fui.bytes", "Main");
  ASSERT_NE(main, nullptr);
  SetText(*main, {"mx_panel", "mx_account"}, "欢迎回来，player_one");
  SetText(*main, {"mx_panel", "mx_gold"}, "1200");
  EXPECT_TRUE(MatchesGolden("demo_main", Frame()));
}

}  // namespace
}  // namespace hearth::testing
