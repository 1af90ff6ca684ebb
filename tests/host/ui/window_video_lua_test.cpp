// Windows that play videos in their loaders, driven by window scripts through the real host, the
// real resource manager and the engine's video player: the file written under "deVideos", the
// render texture of the loader's size, the end that stops the video before `action`, the busy
// loader, the stop while the asset loads, broken files and the close that stops what plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/video/video_player.h"
#include "host/ui/window_test.h"
#include "support/thread_count.h"
#include "uikit/ui_loader.h"

namespace hearth {
namespace {

class WindowVideoLuaTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    AddScript("ui.test.video", R"(
      function OnOpen()
        screen = UiLoader()
        screen.width, screen.height = 40, 30
        _G.screen = screen
      end
      function Play(name)
        self:PlayVideo(screen, name,
          function(l) note('start:' .. tostring(l == screen) .. ':' .. Time.frameCount) end,
          function(l)
            note('end:' .. tostring(l.renderTexture == nil) .. ':' .. tostring(l.texture == nil) ..
                 ':' .. Time.frameCount)
          end)
      end)");
    serial_ = Eval<int>("return ClientApp.UI:OpenUI('Bag', 'UI', UILuaData('ui.test.video'))");
    Settle();
    ASSERT_NE(Logic(serial_), nullptr);
  }
  // Runs code in the window's environment.
  void Window(const std::string& code) {
    UILogic* logic = Logic(serial_);
    L().Run<void>(code, "=window", &logic->environment().table());
  }
  std::shared_ptr<uikit::UiLoader> Screen() {
    return std::dynamic_pointer_cast<uikit::UiLoader>(
        Eval<std::shared_ptr<uikit::UiObject>>("return screen"));
  }
  UILogic::videoRes* Record() {
    auto& pool = Logic(serial_)->PoolVideos;
    auto it = pool.find(Screen());
    return it == pool.end() ? nullptr : &it->second;
  }
  // Frames until the loader's asset has arrived (the record has its object or is gone). The
  // asset is read on the resource manager's thread; the bound only keeps a broken load from
  // hanging the test.
  void SettleLoad() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Record() != nullptr && Record()->video.IsNull() &&
           std::chrono::steady_clock::now() < give_up) {
      Frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames();
  }
  // Frames until the notes hold `fragment` (at most `limit`).
  bool RunUntilNoted(const std::string& fragment, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (notes().find(fragment) != std::string::npos) return true;
      Frames();
    }
    return notes().find(fragment) != std::string::npos;
  }
  static std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  framework::ResourceComponent& resources() {
    return *ClientApp::Component<framework::ResourceComponent>();
  }
  static std::string FrameOf(const std::string& note) { return note.substr(note.rfind(':') + 1); }

  int serial_ = 0;
};

TEST_F(WindowVideoLuaTest, PlaysTheFileToItsEndThenStopsBeforeTheAction) {
  const std::size_t idle = testing::ThreadCount();
  Window("Play('ten_frames')");
  ASSERT_NE(Record(), nullptr);
  EXPECT_TRUE(Record()->video.IsNull()) << "loading";
  SettleLoad();
  ASSERT_NE(Record(), nullptr);
  engine::SceneObject* object = Record()->video.Get();
  ASSERT_NE(object, nullptr);

  // The asset's bytes went to the file the player reads, and the asset was given back.
  const std::filesystem::path file =
      std::filesystem::path(AssetUtility::PersistentDataPath()) / "deVideos" / "ten_frames";
  EXPECT_EQ(ReadAll(file), ReadAll(std::string(HEARTH_TEST_DIR) +
                                   "/fixtures/Assets/Game/BuildResources/Videos/ten_frames.bytes"));
  EXPECT_EQ(resources().ReferenceCount(AssetUtility::GetVideoPath("ten_frames")), 0);

  auto* player = object->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->source(), engine::VideoSource::Url);
  EXPECT_EQ(player->url(), AssetUtility::GetDeVideoPath("ten_frames"));
  EXPECT_EQ(player->audioOutputMode, engine::VideoAudioOutputMode::Direct);
  EXPECT_EQ(player->controlledAudioTrackCount(), 1);
  EXPECT_NE(player->GetTargetAudioSource(0), nullptr);
  const std::shared_ptr<engine::RenderTexture> texture = player->targetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 40);
  EXPECT_EQ(texture->height(), 30);
  EXPECT_EQ(texture->depth(), 24);
  EXPECT_EQ(Screen()->render_texture(), texture);

  ASSERT_TRUE(RunUntilNoted("end:"));
  const std::string start = notes().substr(0, notes().find(','));
  const std::string end = notes().substr(notes().find(',') + 1);
  EXPECT_EQ(start.substr(0, 11), "start:true:");
  EXPECT_EQ(end.substr(0, 14), "end:true:true:") << "the loader is cleared before action runs";
  // Ten frames at 10 per second: one second of game time at 50 frames per second.
  EXPECT_EQ(std::stoi(FrameOf(end)) - std::stoi(FrameOf(start)), 50);
  EXPECT_EQ(Record(), nullptr);
  EXPECT_TRUE(texture->released());
  Frames();
  EXPECT_EQ(testing::ThreadCount(), idle);

  // The end removed the record, so the loader plays again.
  ClearNotes();
  Window("Play('ten_frames')");
  SettleLoad();
  ASSERT_TRUE(RunUntilNoted("start:true"));
  EXPECT_NE(Record(), nullptr);
}

TEST_F(WindowVideoLuaTest, ABusyLoaderIgnoresASecondPlayAndANilLoaderIsLogged) {
  Window("Play('ten_frames'); Play('ten_frames')");
  Window("self:PlayVideo(nil, 'ten_frames', nil, nil)");
  EXPECT_TRUE(Logged("loader is nil"));
  SettleLoad();
  EXPECT_EQ(Logic(serial_)->PoolVideos.size(), 1u);
  ASSERT_TRUE(RunUntilNoted("end:"));
  EXPECT_EQ(notes().find("start:"), notes().rfind("start:")) << notes();
  EXPECT_EQ(notes().find("end:"), notes().rfind("end:")) << notes();
}

// StopVideo while the asset loads drops the record at once; the asset is given back when it
// arrives. A Play right after the stop is a new request: the earlier arrival does not take it.
TEST_F(WindowVideoLuaTest, StopWhileLoadingUnloadsTheAssetOnArrival) {
  Window("Play('ten_frames'); self:StopVideo(screen)");
  EXPECT_EQ(Record(), nullptr);
  const std::string name = AssetUtility::GetVideoPath("ten_frames");
  for (int i = 0; i < 200 && !resources().HasAsset(name); ++i) {
    Frames();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frames(3);
  EXPECT_EQ(resources().ReferenceCount(name), 0);
  EXPECT_EQ(notes(), "");
  EXPECT_TRUE(engine_->FindObjectsOfType<engine::VideoPlayer>().empty());

  Window("Play('ten_frames'); self:StopVideo(screen); Play('ten_frames')");
  SettleLoad();
  ASSERT_TRUE(RunUntilNoted("end:"));
  EXPECT_EQ(notes().find("start:"), notes().rfind("start:")) << notes();
  Frames();
  EXPECT_TRUE(engine_->FindObjectsOfType<engine::VideoPlayer>().empty());
  EXPECT_EQ(resources().ReferenceCount(name), 0);
}

TEST_F(WindowVideoLuaTest, MissingAndBrokenVideosLeaveNoRecordAndCallNothing) {
  Window("Play('no_such_video')");
  SettleLoad();
  EXPECT_EQ(Record(), nullptr);

  Window("Play('broken')");
  SettleLoad();
  Frames(2);
  EXPECT_EQ(Record(), nullptr);
  EXPECT_TRUE(Logged("deVideos/broken"));
  EXPECT_EQ(notes(), "");
  EXPECT_EQ(Screen()->render_texture(), nullptr);
}

TEST_F(WindowVideoLuaTest, ClosingTheWindowStopsItsVideo) {
  const std::size_t idle = testing::ThreadCount();
  Window("Play('ten_frames')");
  SettleLoad();
  const engine::Handle<engine::SceneObject> object = Record()->video;
  ASSERT_FALSE(object.IsNull());
  Frames(5);
  Exec("ClientApp.UI:SafeCloseUIForm(" + std::to_string(serial_) + ")");
  Frames(2);
  EXPECT_TRUE(object.IsNull());
  EXPECT_EQ(Screen()->render_texture(), nullptr);
  EXPECT_EQ(testing::ThreadCount(), idle);
  EXPECT_EQ(notes().find("end:"), std::string::npos);
}

}  // namespace
}  // namespace hearth
