// The loading screen leaves with the first form opened in the group "UI" (forms opened in other
// groups leave it up), taking its video with it; the video itself, when the built-in resources
// have one; and the debug window that is built and never shown.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/files.h"
#include "engine/video/video_player.h"
#include "framework/core/event_component.h"
#include "framework/resource/builtin_resources.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form_events.h"
#include "host/ui/debug_ui_logic.h"
#include "host/ui/loading_ui_logic.h"
#include "loading_test.h"
#include "support/thread_count.h"

namespace hearth {
namespace {

class LoadingCloseTest : public testing::LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    forms_ = framework::GetComponent<framework::UIComponent>(*engine_);
    if (forms_ == nullptr)
      forms_ = &engine_->CreateObject("UI").AddComponent<framework::UIComponent>();
    for (const char* group : {"Main", "Box", "UI"}) forms_->AddUIGroup(group);
    // A form that only holds a package.
    WriteContent("UI/Pkg_fui.bytes", Package("p_pkg", "Pkg"));
    WriteContent(
        "UI/Prefabs/Pkg.template",
        Holder(
            "Pkg",
            R"("PackageName": "Pkg", "AllBytes": ["Assets/Game/BuildResources/UI/Pkg_fui.bytes"])",
            R"({"type": "UIPackageLogic"})"));
  }
  // Opens the package form in `group` and runs frames until its open has been announced.
  void OpenFormIn(const std::string& group) {
    const int serial =
        forms_->OpenUIForm(std::string(testing::kContentRoot) + "UI/Prefabs/Pkg.template", group);
    ASSERT_GT(serial, 0);
    ASSERT_TRUE(RunUntil([&] { return forms_->HasUIForm(serial); }));
    engine_->RunFrame();  // the bus dispatches the success event
    engine_->RunFrame();  // deferred destroys
  }
  std::size_t SuccessHandlers() {
    return ClientApp::Component<framework::EventComponent>()->Count(
        framework::OpenUIFormSuccessEventArgs::EventId());
  }

  // The demo's screen in a folder of its own, with the demo's clip "MV" or without one.
  std::filesystem::path UseScreenFolder(bool withClip) {
    const std::filesystem::path folder = dir_.path() / (withClip ? "WithVideo" : "NoVideo");
    std::filesystem::create_directories(folder / "UI" / "Prefabs");
    for (const char* file :
         {"Loading_fui.bytes", "loading.xml", "UI/Prefabs/loading_1000.template"}) {
      std::filesystem::copy_file(DemoResources() / file, folder / file);
    }
    if (withClip) std::filesystem::copy_file(DemoResources() / "MV.mp4", folder / "MV.mp4");
    framework::BuiltinResources::Of(*engine_).SetFolder(folder);
    return folder;
  }

  framework::UIComponent* forms_ = nullptr;
};

TEST_F(LoadingCloseTest, FormsInOtherGroupsLeaveTheScreenAndTheFirstInUIRemovesIt) {
  LoadingUILogic& screen = OpenScreen();
  const engine::Handle<engine::SceneObject> video(screen.go);
  ASSERT_FALSE(video.IsNull());
  const std::size_t handlers = SuccessHandlers();
  OpenFormIn("Main");
  OpenFormIn("Box");
  ASSERT_EQ(LoadingUILogic::Instance(), &screen);
  EXPECT_EQ(native().UIGroup.size(), 1u);
  OpenFormIn("UI");
  EXPECT_EQ(LoadingUILogic::Instance(), nullptr);
  EXPECT_TRUE(native().UIGroup.empty());
  EXPECT_TRUE(video.IsNull()) << "the video object goes with the screen";
  EXPECT_EQ(SuccessHandlers(), handlers - 1) << "the screen's handler is unsubscribed";
  EXPECT_EQ(RefCount("Loading"), 0) << "the screen's package is released";
  EXPECT_EQ(RefCount("Pkg"), 3) << "the three package forms hold theirs";
}

TEST_F(LoadingCloseTest, WithoutAClipTheScreenRunsWithoutVideo) {
  UseScreenFolder(false);
  LoadingUILogic& screen = OpenScreen();
  EXPECT_EQ(screen.videoClip, nullptr);
  auto* player = screen.go->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_NE(screen.go->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->targetTexture(), nullptr);
  EXPECT_EQ(screen.video.get()->render_texture(), nullptr);
}

// The demo's clip "MV" plays on a loop into a texture of the video loader's size, and goes with
// the screen: the player's worker is joined and the texture released.
TEST_F(LoadingCloseTest, TheClipMVLoopsIntoATextureOfTheVideoLoadersSize) {
  UseScreenFolder(true);
  const std::size_t idle = testing::ThreadCount();
  LoadingUILogic& screen = OpenScreen();
  ASSERT_NE(screen.videoClip, nullptr);
  EXPECT_EQ(screen.videoClip->name(), "MV.mp4");
  engine::VideoPlayer* player = screen.go->GetComponent<engine::VideoPlayer>();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(player->isLooping);
  EXPECT_EQ(player->source(), engine::VideoSource::VideoClip);
  EXPECT_EQ(player->clip(), screen.videoClip);
  EXPECT_EQ(player->audioOutputMode, engine::VideoAudioOutputMode::AudioSource);
  EXPECT_EQ(player->controlledAudioTrackCount(), 1);
  EXPECT_EQ(player->GetTargetAudioSource(0), screen.go->GetComponent<engine::AudioSource>());
  const std::shared_ptr<engine::RenderTexture> texture = player->targetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 720);
  EXPECT_EQ(texture->height(), 1280);
  EXPECT_EQ(texture->depth(), 24);
  EXPECT_EQ(screen.video.get()->render_texture(), texture);
  // Three seconds of clip: it loops and keeps showing pictures.
  int loops = 0;
  player->loopPointReached.Add([&](engine::VideoPlayer&) { ++loops; });
  for (int i = 0; i < 160; ++i) engine_->RunFrame();
  EXPECT_EQ(loops, 1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(texture->pixels().size(), 720u * 1280 * 4);
  EXPECT_GT(testing::ThreadCount(), idle);

  const engine::Handle<engine::VideoPlayer> kept(player);
  const std::shared_ptr<uikit::UiLoader> loader = screen.video.get();
  OpenFormIn("UI");
  EXPECT_TRUE(kept.IsNull());
  EXPECT_TRUE(texture->released());
  EXPECT_EQ(loader->render_texture(), nullptr);
  EXPECT_EQ(testing::ThreadCount(), idle);
}

// A clip that cannot be decoded leaves the screen up without video; the player says why.
TEST_F(LoadingCloseTest, ABrokenClipLeavesTheScreenWithoutVideo) {
  const std::filesystem::path folder = UseScreenFolder(false);
  engine::WriteFileAtomic(folder / "MV.mp4", std::string("\0\0\0\x18"
                                                         "ftypmp42",
                                                         12));
  LoadingUILogic& screen = OpenScreen();
  ASSERT_NE(screen.videoClip, nullptr);
  auto* player = screen.go->GetComponent<engine::VideoPlayer>();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(LoadingUILogic::Instance(), &screen);
  EXPECT_TRUE(Logged("MV.mp4"));
}

TEST_F(LoadingCloseTest, TheDebugWindowBuildsItsMainAndNeverShowsIt) {
  WriteBuiltin("Debug_fui.bytes", Package("p_debug", "Debug"));
  framework::BuiltinResources::Of(*engine_).SetFolder(builtin_dir());
  WriteBuiltin("debug.template",
               Holder("debug", R"("PackageName": "Debug", "AllBytes": ["Debug_fui"])",
                      R"({"type": "DebugUILogic"})"));
  const int id = native().OpenUIForm("debug");
  ASSERT_GT(id, 0);
  engine_->RunFrame();
  engine_->RunFrame();
  auto* logic = native().UIGroup.at(id)->GetComponent<DebugUILogic>();
  ASSERT_TRUE(logic->MainWin());
  EXPECT_FALSE(logic->MainWin().get()->visible());
  EXPECT_EQ(logic->MainWin().get()->parent(), &uikit::Stage::Of(*engine_).root());
}

}  // namespace
}  // namespace hearth
