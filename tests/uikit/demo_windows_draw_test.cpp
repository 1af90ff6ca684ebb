// The demo's windows as the toolkit draws them: every package of the demo builds a draw list,
// the main window in few batches, the loading screen with its progress bar showing.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "draw_list_raster.h"
#include "engine/bytes.h"
#include "uikit/package_registry.h"
#include "uikit/ui_draw_builder.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {
namespace {

// Reads a file below the source tree's demo folder as raw bytes. A path that can't be opened gives
// empty bytes and no error here, so a wrong path only shows up once the package is added or its
// window opened.
engine::Bytes ReadDemoFile(const std::string& path) {
  std::ifstream in(std::string(HEARTH_SOURCE_DIR) + "/demo/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return engine::ToBytes(text.str());
}

class DemoWindowsDrawTest : public ::testing::Test {
 protected:
  // One name serves three times: "Login" registers the package as "Login_fui" with the prefix
  // "Login_" and is also the package that "Main" is created from. The result is null when "Main"
  // is no UiComponent, and then nothing joins the root, so the tests assert on it before use.
  std::shared_ptr<UiComponent> Open(const std::string& path, const std::string& package) {
    registry_.AddPackage(ReadDemoFile(path), package + "_fui", package + "_", nullptr);
    auto window = std::dynamic_pointer_cast<UiComponent>(registry_.CreateObject(package, "Main"));
    if (window) root_->AddChild(window);
    return window;
  }
  // Walks down from the window one child name per step. Every object on the way must be a
  // UiComponent and the last a UiTextField; the casts are to references, so a wrong type throws
  // std::bad_cast instead of being skipped.
  void SetText(UiComponent& window, const std::vector<std::string>& path, std::string text) {
    UiObject* at = &window;
    for (const auto& step : path) at = dynamic_cast<UiComponent&>(*at).GetChild(step).get().get();
    dynamic_cast<UiTextField&>(*at).set_text(std::move(text));
  }
  // Distinct textures (images, render textures) and glyph pages the list uses.
  std::pair<int, int> TexturesAndPages() const {
    // Sets of keys, so a texture that several batches use counts once. Batches without a texture
    // count in neither set.
    std::set<std::uintptr_t> textures, pages;
    for (const auto& batch : list_.batches) {
      if (batch.texture.kind == UiTextureRef::Kind::GlyphPage)
        pages.insert(batch.texture.key);
      else if (batch.texture.kind != UiTextureRef::Kind::None)
        textures.insert(batch.texture.key);
    }
    return {static_cast<int>(textures.size()), static_cast<int>(pages.size())};
  }

  PackageRegistry registry_;
  text::TextSystem text_;
  // Must stay below registry_ and text_: members are constructed in the order of declaration, and
  // this one is built from both.
  DrawListBuilder builder_{text_, &registry_};
  std::shared_ptr<UiRoot> root_ = std::make_shared<UiRoot>();
  UiDrawList list_;
};

TEST_F(DemoWindowsDrawTest, TheMainWindowDrawsInFewBatches) {
  root_->set_size({720, 1280});
  auto main = Open("Assets/Game/BuildResources/UI/Main_fui.bytes", "Main");
  ASSERT_NE(main, nullptr);
  SetText(*main, {"mx_panel", "mx_account"}, "欢迎回来，player_one");
  SetText(*main, {"mx_panel", "mx_gold"}, "1200");
  // The texts are set before this call, so their glyphs are part of the list it fills.
  builder_.Build(*root_, list_);
  testing::MaybeWriteDrawListPng(list_, "demo_main");
  auto [textures, pages] = TexturesAndPages();
  EXPECT_EQ(pages, 1);
  // Allows about one batch per distinct texture or page, with two to spare: 3 textures and 1 page
  // would allow 6 batches. Interleaving that splits the batches further breaks the bound.
  EXPECT_LE(static_cast<int>(list_.batches.size()), textures + pages + 2);
  auto canvas = testing::Rasterize(list_);
  EXPECT_EQ(canvas.At(5, 5), 0x1B2233FFu);      // the background
  EXPECT_EQ(canvas.At(300, 450), 0x2C3E50FFu);  // the panel
  EXPECT_EQ(canvas.At(645, 45), 0xC0392BFFu);   // the close button
}

TEST_F(DemoWindowsDrawTest, TheLoadingScreenShowsItsProgress) {
  root_->set_size({720, 1280});
  auto loading = Open("Resources/Loading_fui.bytes", "Loading");
  ASSERT_NE(loading, nullptr);
  SetText(*loading, {"n10", "n6"}, "正在加载资源…");
  SetText(*loading, {"n10", "n7"}, "1.2MB/3.4MB");
  // Two objects are named "n10": this one is the window's child, the one hidden below is a child
  // of this one.
  auto& outer = dynamic_cast<UiComponent&>(*loading->GetChild("n10").get());
  dynamic_cast<UiProgressBar&>(*outer.GetChild("n9").get()).set_value(40);
  outer.GetChild("n10").get()->set_visible(false);  // the message box is closed
  builder_.Build(*root_, list_);
  testing::MaybeWriteDrawListPng(list_, "demo_loading");
  auto canvas = testing::Rasterize(list_);
  EXPECT_EQ(canvas.At(100, 1190), 0x3FB950FFu);  // the bar at 40 %
  // Same row as the check above but further right, so the two samples lie on either side of the
  // fill's end.
  EXPECT_NE(canvas.At(500, 1190), 0x3FB950FFu);
  EXPECT_NE(canvas.At(500, 1190), 0x101820FFu);  // the track shows beyond it
}

TEST_F(DemoWindowsDrawTest, EveryDemoWindowBuilds) {
  root_->set_size({720, 1280});
  for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
           {"Assets/Game/BuildResources/UI/Login_fui.bytes", "Login"},
           {"Assets/Game/BuildResources/UI/Tips_fui.bytes", "Tips"}}) {
    SCOPED_TRACE(name);
    auto window = Open(path, name);
    ASSERT_NE(window, nullptr);
  }
  // Both windows hang on the same root by now, so one build covers them together.
  builder_.Build(*root_, list_);
  testing::MaybeWriteDrawListPng(list_, "demo_login_tips");
  EXPECT_TRUE(builder_.text_error().empty());
  EXPECT_FALSE(list_.batches.empty());
}

}  // namespace
}  // namespace hearth::uikit
