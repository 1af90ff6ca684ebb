// DownLoadFile against the dev content server: resume from the temporary file, completion without
// a transfer, Stop, transfers cut short, servers that ignore ranges or answer from the wrong
// offset, size queries without a usable length, and save paths from outside the writable folders.
#include "host/services/custom_resource_component.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/resource/resource_component.h"
#include "services_test.h"

namespace hearth {
namespace {

using testing::Faults;
using testing::ServicesTest;

class DownLoadFileTest : public ServicesTest {
 protected:
  struct Outcome {
    bool isDone = false;
    std::optional<std::string> error;
  };

  CustomResourceComponent& files() { return *ClientApp::Get<CustomResourceComponent>(); }
  std::filesystem::path Save(const std::string& name) { return persistent() / "obb" / name; }
  std::filesystem::path Temp(const std::string& name) {
    return Save(name).string() + CustomResourceComponent::kPartialSuffix;
  }

  // Starts a download of `name` to Save(name) (or `savePath`) and records its callbacks.
  void Start(const std::string& name, std::optional<std::string> savePath = std::nullopt) {
    outcome_.reset();
    progress_.clear();
    files().DownLoadFile(
        CustomResourceComponent::DownloadUnit(Url(name), savePath.value_or(Save(name).string())),
        [this](std::int64_t current, std::int64_t total) {
          progress_.push_back({current, total});
        },
        [this](bool isDone, const std::optional<std::string>& error) {
          outcome_ = Outcome{isDone, error};
        });
  }
  bool Finish() {
    return RunUntil([&] { return outcome_.has_value(); });
  }
  std::vector<std::string> GetRanges() {
    std::vector<std::string> ranges;
    for (const auto& r : server().Requests()) {
      if (r.method == "GET") ranges.push_back(r.range);
    }
    return ranges;
  }

  std::optional<Outcome> outcome_;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress_;
};

TEST_F(DownLoadFileTest, WithoutATemporaryFileTheWholeRangeIsAskedForAndTheFileMovedIntoPlace) {
  const std::string bytes = Publish("main.obb", 250 * 1024);
  Start("main.obb");
  EXPECT_FALSE(files().isDone());
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(outcome_->isDone);
  EXPECT_FALSE(outcome_->error.has_value()) << *outcome_->error;
  EXPECT_EQ(GetRanges(), (std::vector<std::string>{"bytes=0-256000"}));
  EXPECT_EQ(Read(Save("main.obb")), bytes);
  EXPECT_FALSE(std::filesystem::exists(Temp("main.obb")));
  EXPECT_TRUE(files().isDone());
  EXPECT_EQ(files().progress(), 100);
  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.back(), (std::pair<std::int64_t, std::int64_t>(256000, 256000)));
  EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
}

TEST_F(DownLoadFileTest, AHeldStartIsResumedAndOnlyTheNewBytesAppended) {
  const std::string bytes = Publish("main.obb", 250);
  Place(Temp("main.obb"), bytes.substr(0, 100));
  Start("main.obb");
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(outcome_->isDone);
  EXPECT_EQ(GetRanges(), (std::vector<std::string>{"bytes=100-250"}));
  EXPECT_EQ(Read(Save("main.obb")), bytes);
  EXPECT_EQ(progress_.back(), (std::pair<std::int64_t, std::int64_t>(250, 250)));
}

TEST_F(DownLoadFileTest, ATemporaryFileHoldingTheTotalCompletesWithoutAnyGet) {
  const std::string bytes = Publish("main.obb", 250);
  Place(Temp("main.obb"), bytes);
  Place(Save("main.obb"), "an older file");
  Start("main.obb");
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(outcome_->isDone);
  EXPECT_FALSE(outcome_->error.has_value());
  EXPECT_TRUE(GetRanges().empty());
  EXPECT_EQ(progress_, (std::vector<std::pair<std::int64_t, std::int64_t>>{{250, 250}}));
  EXPECT_EQ(Read(Save("main.obb")), bytes);
  EXPECT_FALSE(std::filesystem::exists(Temp("main.obb")));
}

TEST_F(DownLoadFileTest, StopEndsTheTransferKeepsTheTemporaryFileAndReportsFalse) {
  Publish("main.obb", 400 * 1024);
  server().SetOptions(Faults().Rate(200 * 1024));
  Start("main.obb");
  ASSERT_TRUE(RunUntil([&] { return !progress_.empty(); }));
  files().set_Stop(true);
  ASSERT_TRUE(Finish());
  EXPECT_FALSE(outcome_->isDone);
  EXPECT_FALSE(outcome_->error.has_value());
  EXPECT_FALSE(std::filesystem::exists(Save("main.obb")));
  const auto held = std::filesystem::file_size(Temp("main.obb"));
  EXPECT_GT(held, 0u);
  EXPECT_LT(held, 400u * 1024);
  EXPECT_TRUE(files().Stop());  // never reset by the component

  // The next download, with Stop reset, resumes from what was kept.
  files().set_Stop(false);
  server().SetOptions(Faults());
  server().ClearRequests();
  Start("main.obb");
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(outcome_->isDone);
  EXPECT_EQ(GetRanges(), (std::vector<std::string>{"bytes=" + std::to_string(held) + "-409600"}));
}

TEST_F(DownLoadFileTest, ATransferCutShortEndsWithFalseAndTheErrorInsteadOfWaiting) {
  const std::string bytes = Publish("main.obb", 5000);
  server().SetOptions(Faults().DropAfter(1200));
  Start("main.obb");
  ASSERT_TRUE(Finish());
  EXPECT_FALSE(outcome_->isDone);
  ASSERT_TRUE(outcome_->error.has_value());
  EXPECT_FALSE(outcome_->error->empty());
  EXPECT_EQ(Read(Temp("main.obb")), bytes.substr(0, 1200));
  EXPECT_FALSE(std::filesystem::exists(Save("main.obb")));
  EXPECT_EQ(files().progress(), 0);  // 1200 / 5000
}

TEST_F(DownLoadFileTest, AServerIgnoringTheRangeRestartsTheFileNeverAppends) {
  const std::string bytes = Publish("main.obb", 5000);
  Place(Temp("main.obb"), bytes.substr(0, 1000));
  server().SetOptions(Faults().IgnoreRanges());
  Start("main.obb");
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(outcome_->isDone) << outcome_->error.value_or("");
  EXPECT_EQ(Read(Save("main.obb")), bytes);
}

TEST_F(DownLoadFileTest, A206FromAnotherOffsetFailsAndKeepsTheHeldBytes) {
  const std::string bytes = Publish("main.obb", 5000);
  Place(Temp("main.obb"), bytes.substr(0, 1000));
  server().SetOptions(Faults().ShiftRanges(24));
  Start("main.obb");
  ASSERT_TRUE(Finish());
  EXPECT_FALSE(outcome_->isDone);
  ASSERT_TRUE(outcome_->error.has_value());
  EXPECT_NE(outcome_->error->find("1024"), std::string::npos) << *outcome_->error;
  EXPECT_EQ(Read(Temp("main.obb")), bytes.substr(0, 1000));
}

TEST_F(DownLoadFileTest, ASizeQueryWithoutAUsableLengthReportsFalseAndAnError) {
  Publish("main.obb", 5000);
  const struct {
    tools::DevContentServer::Options faults;
    std::string name;
    std::string error_part;
  } cases[] = {
      {Faults().OmitContentLength(), "main.obb", "Content-Length"},
      {{}, "missing.obb", "404"},
      {Faults().Status("/main.obb", 503), "main.obb", "503"},
  };
  for (const auto& c : cases) {
    server().SetOptions(c.faults);
    server().ClearRequests();
    Start(c.name);
    ASSERT_TRUE(Finish());
    EXPECT_FALSE(outcome_->isDone) << c.name;
    ASSERT_TRUE(outcome_->error.has_value());
    EXPECT_NE(outcome_->error->find(c.error_part), std::string::npos) << *outcome_->error;
    EXPECT_TRUE(progress_.empty());
    EXPECT_TRUE(GetRanges().empty());
  }
}

TEST_F(DownLoadFileTest, SavePathsOutsideTheWritableFoldersAreRefused) {
  Publish("main.obb", 100);
  const std::filesystem::path outside = dir_.path() / "elsewhere" / "main.obb";
  for (const std::string& path : {outside.string(), std::string("../../elsewhere/main.obb")}) {
    server().ClearRequests();
    Start("main.obb", path);
    ASSERT_TRUE(Finish());
    EXPECT_FALSE(outcome_->isDone);
    ASSERT_TRUE(outcome_->error.has_value());
    EXPECT_NE(outcome_->error->find("refused"), std::string::npos) << *outcome_->error;
    EXPECT_TRUE(server().Requests().empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "elsewhere"));
}

TEST_F(DownLoadFileTest, ARelativeSavePathLandsInThePersistentFolder) {
  const std::string bytes = Publish("main.obb", 100);
  Start("main.obb", "folder/main.obb");
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(outcome_->isDone);
  EXPECT_EQ(Read(persistent() / "folder" / "main.obb"), bytes);
}

TEST_F(DownLoadFileTest, AnEarlierCompleteDownloadDoesNotMakeAStoppedOneDone) {
  Publish("first.obb", 100);
  Publish("second.obb", 400 * 1024);
  Start("first.obb");
  ASSERT_TRUE(Finish());
  ASSERT_EQ(files().progress(), 100);
  files().set_Stop(true);
  Start("second.obb");
  ASSERT_TRUE(Finish());
  EXPECT_FALSE(outcome_->isDone);
  EXPECT_FALSE(files().isDone());
  EXPECT_FALSE(std::filesystem::exists(Save("second.obb")));
}

// LoadAsset, LoadBytes and GetImageByWebRequest ------------------------------------------

// A 3 x 2 RGBA picture.
constexpr unsigned char kPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00"
    "\x02\x08\x06\x00\x00\x00\x9d\x74\x66\x1a\x00\x00\x00\x1b\x49\x44\x41\x54\x78\x9c\x63\x60"
    "\x60\x68\xf8\xaf\x01\xc4\x01\x40\xcc\xc0\x60\x03\xe4\x00\x71\x00\x10\x03\x00\x7a\x59\x0a\x9f"
    "\xc9\x8f\x12\xf9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

class FileServicesTest : public ServicesTest {
 protected:
  struct Loaded {
    std::string uri;
    std::string bytes;
    float duration = -1;
    std::optional<std::string> error;
  };

  CustomResourceComponent& files() { return *ClientApp::Get<CustomResourceComponent>(); }
  // The start scene of these tests has no resource manager of its own.
  framework::ResourceComponent& resources() {
    if (ClientApp::Get<framework::ResourceComponent>() == nullptr) {
      auto& added = engine_->Find("Framework")->AddComponent<framework::ResourceComponent>();
      ClientApp::SetEntry("Resource", ClientApp::Other(&added));
    }
    return *ClientApp::Get<framework::ResourceComponent>();
  }
  std::shared_ptr<framework::LoadBytesCallbacks> Record() {
    return std::make_shared<framework::LoadBytesCallbacks>(
        [this](const std::string& uri, const engine::Bytes& bytes, float duration,
               const std::any& userData) {
          Loaded l{uri, engine::ToString(bytes), duration, std::nullopt};
          if (const auto* e = std::any_cast<std::string>(&userData)) l.error = *e;
          loaded_.push_back(l);
        },
        [this](const std::string&, const std::string&, const std::any&) { ++failures_; });
  }

  std::vector<Loaded> loaded_;
  int failures_ = 0;
};

TEST_F(FileServicesTest, LoadBytesHandsOverTheBodyOnALaterFrameOrTheErrorInTheUserData) {
  Publish("notes.txt", std::string("remote text"));
  files().LoadBytes(Url("notes.txt"), Record());
  files().LoadBytes(Url("missing.txt"), Record());
  EXPECT_TRUE(loaded_.empty());
  ASSERT_TRUE(RunUntil([&] { return loaded_.size() == 2; }));
  const Loaded& good = loaded_[0].uri == Url("notes.txt") ? loaded_[0] : loaded_[1];
  const Loaded& bad = loaded_[0].uri == Url("notes.txt") ? loaded_[1] : loaded_[0];
  EXPECT_EQ(good.bytes, "remote text");
  EXPECT_EQ(good.duration, 0.0f);
  EXPECT_FALSE(good.error.has_value());
  ASSERT_TRUE(bad.error.has_value());
  EXPECT_NE(bad.error->find("404"), std::string::npos) << *bad.error;
  EXPECT_EQ(failures_, 0);  // the failure function is never called
}

TEST_F(FileServicesTest, LoadAssetPicksTheFolderByFileUriAndReadsThroughAFileUri) {
  Place(std::filesystem::path(resources().ReadOnlyPath()) / "pics" / "a.bin", "read-only");
  Place(std::filesystem::path(resources().ReadWritePath()) / "pics" / "a.bin", "read-write");
  files().LoadAsset("pics/a.bin", std::nullopt, Record());
  files().LoadAsset("pics/a.bin", std::string(""), Record());
  files().LoadAsset("pics/a.bin", std::string("any"), Record());
  ASSERT_TRUE(RunUntil([&] { return loaded_.size() == 3; }));
  std::vector<std::string> bytes;
  for (const Loaded& l : loaded_) {
    EXPECT_EQ(l.uri.rfind("file://", 0), 0u) << l.uri;
    EXPECT_FALSE(l.error.has_value()) << *l.error;
    bytes.push_back(l.bytes);
  }
  std::sort(bytes.begin(), bytes.end());
  EXPECT_EQ(bytes, (std::vector<std::string>{"read-only", "read-only", "read-write"}));
}

TEST_F(FileServicesTest, InEditorModeLoadAssetAnswersAtOnceAndAMissingFileRaises) {
  resources();
  files().m_EditorResourceMode = true;
  const auto path = std::filesystem::path(resources().ReadOnlyPath()) / "a.bin";
  Place(path, "editor bytes");
  files().LoadAsset("a.bin", std::nullopt, Record());
  ASSERT_EQ(loaded_.size(), 1u);
  EXPECT_EQ(loaded_[0].bytes, "editor bytes");
  EXPECT_EQ(loaded_[0].uri, framework::ResourceComponent::GetRegularPath(path.string()));
  EXPECT_THROW(files().LoadAsset("missing.bin", std::nullopt, Record()), engine::FileError);
  files().LoadAsset("a.bin", std::nullopt, nullptr);  // no callbacks: nothing to call
}

TEST_F(FileServicesTest, AnAssetNameCannotClimbOutOfTheResourceFolder) {
  resources();
  for (bool editor : {false, true}) {
    files().m_EditorResourceMode = editor;
    EXPECT_THROW(files().LoadAsset("../../secret.txt", std::nullopt, Record()), engine::FileError);
    EXPECT_THROW(files().LoadAsset("/etc/passwd", std::string("rw"), Record()), engine::FileError);
  }
}

class RecordingLoader final : public framework::ImageLoader {
 public:
  void SetTexture(std::shared_ptr<const framework::Texture> texture) override {
    textures.push_back(std::move(texture));
  }
  std::vector<std::shared_ptr<const framework::Texture>> textures;
};

TEST_F(FileServicesTest, AWebImageIsShownInTheLoaderAndErrorsAreOnlyLogged) {
  Publish("face.png", std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng) - 1));
  Publish("broken.png", std::string("not a picture"));
  auto loader = std::make_shared<RecordingLoader>();
  files().GetImageByWebRequest(loader, Url("face.png"));
  files().GetImageByWebRequest(loader, Url("missing.png"));
  files().GetImageByWebRequest(loader, Url("broken.png"));
  ASSERT_TRUE(RunUntil([&] { return engine_->routines().count() == 0; }));
  ASSERT_EQ(loader->textures.size(), 1u);
  EXPECT_EQ(loader->textures[0]->width(), 3);
  EXPECT_EQ(loader->textures[0]->height(), 2);
  EXPECT_TRUE(Logged("404"));
  EXPECT_TRUE(Logged("broken.png"));
}

}  // namespace
}  // namespace hearth
