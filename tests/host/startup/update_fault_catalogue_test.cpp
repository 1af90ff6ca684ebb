// The update fault catalogue: a game installed at one version meets a server fault while it
// updates to the next. For every fault the player ends on the right screen (the main script, or
// the box naming what failed), nothing installed before is lost or damaged, and once the fault is
// gone the next start completes the update on its own.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "framework/resource/content_layout.h"
#include "framework/resource/sha256.h"
#include "startup_test.h"
#include "support/small_disk.h"

namespace hearth {
namespace {

using framework::ContentLayout;
using testing::RunSetup;

class UpdateFaultTest : public testing::StartupTest {
 protected:
  std::filesystem::path persistent() const { return dir_.path() / "persistent"; }
  std::filesystem::path packs() const { return persistent() / ContentLayout::kPacksFolder; }

  // Starts and runs to the main script or to a box that ends the start (yes to the download
  // question); the box's text, or "" when the main script was reached.
  std::string StartToEnd() {
    Start(RunSetup{});
    std::string box;
    EXPECT_TRUE(RunUntil(
        [&] {
          if (BoxKind() == "YesNo") ClickYes();
          if (BoxKind() == "OK") box = BoxText();
          return !box.empty() || Procedure() == "ProcedureLua";
        },
        "the main script or a box"));
    if (box.empty()) return box;
    RunFrames(5);  // a failure event that names the resource comes on the bus a frame later
    return BoxText();
  }
  // Installs version 1, then builds version 2 (a changed script and a changed media file) for
  // the server, keeping a clean copy of the server folder; the new Media pack's file name.
  std::string InstallThenPublishTheNext() {
    Build();
    EXPECT_EQ(StartToEnd(), "");
    EXPECT_EQ(Eval<std::string>("return LoginName"), "login");
    installed_ = PackHashes();
    Source("Lua/ui/login/Main.lua", "return {name = 'login2'}");
    std::mt19937 noise(7);  // incompressible, so the pack is as large as the file
    std::string media(300 * 1024, '\0');
    for (char& c : media) c = static_cast<char>(noise());
    Source("Media/intro.bytes", media);
    const tools::BuildReport report = Build();
    for (const std::string& pack : report.written_packs) {
      if (pack.starts_with("Media.")) media_pack_ = pack;
    }
    EXPECT_FALSE(media_pack_.empty());
    std::filesystem::copy(server_folder(), dir_.path() / "clean-server",
                          std::filesystem::copy_options::recursive);
    return media_pack_;
  }

 public:  // for the fault table
  std::filesystem::path Server() const { return server_folder(); }
  std::filesystem::path ServerPack(const std::string& file) const {
    return server_folder() / ContentLayout::kPacksFolder / file;
  }
  void RestoreServer() {
    server_->SetOptions({});
    std::filesystem::remove_all(server_folder());
    std::filesystem::copy(dir_.path() / "clean-server", server_folder(),
                          std::filesystem::copy_options::recursive);
  }
  // The installed pack files by name, with the SHA-256 of their contents.
  std::map<std::string, std::string> PackHashes() const {
    std::map<std::string, std::string> hashes;
    for (const auto& entry : std::filesystem::directory_iterator(packs())) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".pack")) continue;
      hashes[name] = framework::Sha256::HexOf(*engine::ReadFileBytes(entry.path()));
    }
    return hashes;
  }
  // Every pack installed at version 1 that version 2 keeps is still there, unchanged; every
  // installed pack verifies against the hash in its name.
  void ExpectNothingInstalledLost() {
    const auto now = PackHashes();
    for (const auto& [name, hash] : now) {
      EXPECT_NE(name.find("." + hash + ".pack"), std::string::npos) << name << " is damaged";
    }
    const auto current = out_folder() / tools::ContentBuilder::kPackageFolder /
                         ContentLayout::kPacksFolder;
    for (const auto& [name, hash] : installed_) {
      if (!std::filesystem::exists(current / name)) continue;  // version 2 replaced it
      EXPECT_TRUE(now.contains(name)) << name << " was lost";
    }
  }
  void PartialOfTheNewMedia(std::size_t bytes) {
    const engine::Bytes whole = *engine::ReadFileBytes(ServerPack(media_pack_));
    engine::WriteFileAtomic(packs() / (media_pack_ + ContentLayout::kDownloadSuffix),
                            std::string(whole.begin(), whole.begin() + bytes));
  }

 protected:
  std::map<std::string, std::string> installed_;
  std::string media_pack_;
};

struct UpdateFault {
  const char* name;
  std::function<void(UpdateFaultTest&, tools::DevContentServer&, const std::string& media)> apply;
  const char* box;  // "" when the update still completes
};

class UpdateFaultCatalogueTest : public UpdateFaultTest,
                                 public ::testing::WithParamInterface<UpdateFault> {};

TEST_P(UpdateFaultCatalogueTest, EndsOnTheRightScreenLosesNothingAndTheNextStartRecovers) {
  const std::string media = InstallThenPublishTheNext();
  GetParam().apply(*this, *server_, media);
  EXPECT_EQ(StartToEnd(), GetParam().box) << LogText();
  ExpectNothingInstalledLost();

  RestoreServer();
  ASSERT_EQ(StartToEnd(), "") << LogText();
  EXPECT_EQ(Eval<std::string>("return LoginName"), "login2");
  EXPECT_EQ(Eval<int>("return MainRuns"), 1);
  ExpectNothingInstalledLost();
}

using Options = tools::DevContentServer::Options;
const char* const kMediaFailed = "MediaUpdate resource failed!";

INSTANTIATE_TEST_SUITE_P(
    Faults, UpdateFaultCatalogueTest,
    ::testing::Values(
        UpdateFault{"InterruptedDownload",
                    [](auto&, auto& server, const auto&) {
                      server.SetOptions(Options().DropAfter(64 * 1024));
                    },
                    ""},
        UpdateFault{"RangesIgnored",
                    [](auto& t, auto& server, const auto&) {
                      t.PartialOfTheNewMedia(100 * 1024);
                      server.SetOptions(Options().IgnoreRanges());
                    },
                    ""},
        UpdateFault{"RangeFromTheWrongByte",
                    [](auto& t, auto& server, const auto&) {
                      t.PartialOfTheNewMedia(100 * 1024);
                      server.SetOptions(Options().ShiftRanges(1000));
                    },
                    ""},
        UpdateFault{"Status416",
                    [](auto&, auto& server, const auto& media) {
                      server.SetOptions(Options().Status("/packs/" + media, 416));
                    },
                    kMediaFailed},
        UpdateFault{"TruncatedBody",
                    [](auto& t, auto&, const auto& media) {
                      const auto path = t.ServerPack(media);
                      std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
                    },
                    kMediaFailed},
        UpdateFault{"CorruptedPack",
                    [](auto& t, auto&, const auto& media) {
                      std::fstream f(t.ServerPack(media),
                                     std::ios::in | std::ios::out | std::ios::binary);
                      f.seekp(1000);
                      f.write("corrupted", 9);
                    },
                    kMediaFailed},
        UpdateFault{"VersionListTampered",
                    [](auto& t, auto&, const auto&) {
                      for (const auto& entry : std::filesystem::directory_iterator(t.Server())) {
                        if (!entry.path().filename().string().starts_with("versionlist.")) continue;
                        std::fstream f(entry.path(),
                                       std::ios::in | std::ios::out | std::ios::binary);
                        f.seekp(20);
                        f.write("x", 1);
                      }
                    },
                    "No resource list"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full disk on a real small file system: the update stops with the resource box, what was
// installed stays, and once there is room the next start completes the update.
TEST_F(UpdateFaultTest, AFullDiskStopsTheUpdateAndTheNextStartWithRoomCompletesIt) {
  testing::SmallDisk disk(persistent(), 700 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  InstallThenPublishTheNext();
  // Leave less room than the new media pack needs.
  engine::WriteFileAtomic(persistent() / "filler.bin", std::string(400 * 1024, 'f'));
  const std::string box = StartToEnd();
  EXPECT_NE(box.find("Update resource failed!"), std::string::npos) << box << "\n" << LogText();
  EXPECT_TRUE(LoggedError("disk full")) << LogText();
  ExpectNothingInstalledLost();

  std::filesystem::remove(persistent() / "filler.bin");
  ASSERT_EQ(StartToEnd(), "") << LogText();
  EXPECT_EQ(Eval<std::string>("return LoginName"), "login2");
  ExpectNothingInstalledLost();
}

}  // namespace
}  // namespace hearth
