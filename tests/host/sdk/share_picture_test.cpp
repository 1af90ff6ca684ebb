// Sharing a stored picture (CustomResourceComponent.SharePicByName from a script): the picture's
// bytes land in persistent data + "/deTexture" under the asset's name, then the SDK hears
// "shareend" and the native side gets "gameShare" with the file; a missing picture is silent and
// a name that would leave the share folder is refused.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "framework/resource/texture.h"
#include "render/gpu_renderer.h"
#include "sdk_test.h"

namespace hearth {
namespace {

class SharePictureTest : public testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    BootSdk();
    ReadContentFrom(dir_.path() / "tree");
    RecordGlobals({"SDK_ShareCallBack"});
  }
  void Store(const std::string& name, const std::string& bytes) {
    const auto path = dir_.path() / "tree" / AssetUtility::GetVideoPath(name);
    std::filesystem::create_directories(path.parent_path());
    engine::WriteFileAtomic(path, bytes);
  }
  std::filesystem::path ShareFolder() const {
    return std::filesystem::path(engine_->application().persistentDataPath()) / "deTexture";
  }
};

TEST_F(SharePictureTest, AStoredPictureIsWrittenThenSharedThroughTheSdk) {
  Store("pic.jpg", "\xFF\xD8\xFF picture bytes");
  std::filesystem::create_directories(ShareFolder());
  engine::WriteFileAtomic(ShareFolder() / "pic.jpg", "an older picture");
  Exec("ClientApp.CustomResource:SharePicByName(1, 2, 'https://game/u', 'look', 'pic.jpg')");
  ASSERT_TRUE(RunUntil([&] { return !native().calls().empty(); }, "the share call"));
  const std::string file = (ShareFolder() / "pic.jpg").string();
  EXPECT_EQ(native().calls()[0].method, "gameShare");
  EXPECT_EQ(native().calls()[0].args, (std::vector<std::string>{"SDK_ShareCallBack", "1", "2",
                                                                "look", file, "https://game/u"}));
  EXPECT_EQ(engine::ReadFileText(file).value_or(""), "\xFF\xD8\xFF picture bytes");
  EXPECT_EQ(Calls().rfind("SDK_ShareCallBack#1:shareend", 0), 0u) << Calls();
  EXPECT_EQ(ClientApp::Get<framework::ResourceComponent>()->ReferenceCount(
                AssetUtility::GetVideoPath("pic.jpg")),
            0)
      << "the asset is given back once written";
}

TEST_F(SharePictureTest, AMissingPictureIsSilentAndAnEscapingNameIsRefused) {
  Exec("ClientApp.CustomResource:SharePicByName(1, 2, 'u', 'm', 'absent.png')");
  Exec("ClientApp.CustomResource:SharePicByName(1, 2, 'u', 'm', '../outside.png')");
  RunFrames(10);
  EXPECT_TRUE(native().calls().empty());
  EXPECT_EQ(Calls(), "");
  EXPECT_TRUE(Logged("SharePicByName: refused picture name \"../outside.png\""));
  EXPECT_FALSE(std::filesystem::exists(ShareFolder().parent_path() / "outside.png"));
}

TEST_F(SharePictureTest, AScreenshotOfTheFrameIsWrittenAsAnRgbPngOfTheScreensSizeAndShared) {
  auto installed = render::GpuRenderer::InstallHeadless(*engine_);
  ASSERT_TRUE(installed) << installed.error();
  const auto path =
      std::filesystem::path(engine_->application().temporaryCachePath()) / "lastss.png";
  std::filesystem::create_directories(path.parent_path());
  engine::WriteFileAtomic(path, "old");
  Exec("ClientApp.CustomResource:SharePic(3, 4, 'u', 'm')");
  EXPECT_TRUE(Logged("lastss.png deleted first!"));
  ASSERT_TRUE(RunUntil([&] { return !native().calls().empty(); }, "the share call"));
  EXPECT_EQ(native().calls()[0].args,
            (std::vector<std::string>{"SDK_ShareCallBack", "3", "4", "m", path.string(), "u"}));
  EXPECT_TRUE(Logged("Screenshot saved: " + path.string()));
  const auto bytes = engine::ReadFileBytes(path);
  ASSERT_TRUE(bytes) << bytes.error();
  const framework::Texture shot = framework::Texture::DecodePng(*bytes, "lastss.png");
  EXPECT_EQ(shot.width(), engine_->screen().width());
  EXPECT_EQ(shot.height(), engine_->screen().height());
}

TEST_F(SharePictureTest, WithoutARendererTheScreenshotIsRefusedWithAnError) {
  Exec("ClientApp.CustomResource:SharePic(3, 4, 'u', 'm')");
  RunFrames(3);
  EXPECT_TRUE(Logged("SharePic: there is no rendered frame to capture"));
  EXPECT_TRUE(native().calls().empty());
}

}  // namespace
}  // namespace hearth
