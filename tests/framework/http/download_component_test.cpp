// The download manager against the dev content server on loopback: whole downloads, resume after
// a cut-off transfer, servers that ignore ranges or answer from the wrong offset, 416 for a file
// already complete, error statuses, stalls, bounded concurrency and the current speed.
#include "framework/http/download_component.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/files.h"
#include "framework/http/web_test_world.h"

namespace hearth::framework {
namespace {

using testing::Faults;
using testing::WebTestWorld;

// Runs real downloads through a WebTestWorld and checks three sides of each: the events reported,
// the ranges the server saw and the files left on disk. A test publishes content, sets the
// server's faults before adding the download they should hit, then steps the world until a final
// event arrives. Target and Partial name the two paths a download uses, and Hold plants bytes in
// the partial one so that the next download has something to resume.
class DownloadComponentTest : public ::testing::Test {
 protected:
  // The pool is reached through a static call, so it is cleared on both sides of a test to keep
  // pooled objects from crossing into another one.
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override { ReferencePool::ClearAll(); }

  std::filesystem::path Target(const std::string& name) {
    return web.world().persistent() / "downloads" / name;
  }
  std::filesystem::path Partial(const std::string& name) {
    return Target(name).string() + DownloadComponent::kPartialSuffix;
  }
  // A missing file reads as "<missing>", so a comparison fails with readable text instead of
  // dereferencing an empty optional.
  std::string Read(const std::filesystem::path& path) {
    return engine::ReadFileText(path).value_or("<missing>");
  }
  // Stands in for an earlier interrupted transfer. The folder is created first because no download
  // has run yet that could have made it.
  void Hold(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(Target(name).parent_path());
    engine::WriteFileAtomic(Partial(name), bytes);
  }
  int Download(const std::string& name) {
    return downloads.AddDownload(Target(name).string(), web.Url(name), name);
  }
  // One entry per request, in the order of the server's log; an empty entry is a request that
  // asked for no range.
  std::vector<std::string> RangesAsked() {
    std::vector<std::string> ranges;
    for (const auto& r : web.server().Requests()) ranges.push_back(r.range);
    return ranges;
  }

  WebTestWorld web;
  // Must stay below web, since members are initialized in declaration order and this one is added
  // to web's world.
  DownloadComponent& downloads = web.world().Add<DownloadComponent>();
};

TEST_F(DownloadComponentTest, AFreshDownloadLandsAtItsPathWithNoPartialLeft) {
  const std::string bytes = web.Publish("pack.bin", 300 * 1024);
  const int id = Download("pack.bin");
  ASSERT_TRUE(web.RunUntilFinished(id));
  const auto* done = web.Finished(id);
  ASSERT_EQ(done->kind, "success") << done->text;
  EXPECT_EQ(done->length, static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(std::any_cast<std::string>(done->user_data), "pack.bin");
  EXPECT_EQ(Read(Target("pack.bin")), bytes);
  EXPECT_FALSE(std::filesystem::exists(Partial("pack.bin")));
  const auto kinds = web.KindsOf(id);
  // Updates are checked for presence alone, because their number depends on how the transfer is
  // split up.
  EXPECT_EQ(kinds.front(), "start");
  EXPECT_EQ(kinds.back(), "success");
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "update"), kinds.end());
  EXPECT_EQ(RangesAsked(), (std::vector<std::string>{""}));
}

TEST_F(DownloadComponentTest, ACutOffTransferFailsKeepsItsBytesAndTheNextOneResumes) {
  const std::string bytes = web.Publish("pack.bin", 5000);
  web.server().SetOptions(Faults().DropAfter(1000));
  const int first = Download("pack.bin");
  ASSERT_TRUE(web.RunUntilFinished(first));
  EXPECT_EQ(web.Finished(first)->kind, "failure");
  EXPECT_EQ(Read(Partial("pack.bin")), bytes.substr(0, 1000));
  EXPECT_FALSE(std::filesystem::exists(Target("pack.bin")));

  // With the fault lifted the second attempt can finish, and with the log emptied RangesAsked
  // shows that attempt alone. Holding bytes 0 to 999, it has to ask from 1000.
  web.server().SetOptions(Faults());
  web.server().ClearRequests();
  const int second = Download("pack.bin");
  ASSERT_TRUE(web.RunUntilFinished(second));
  ASSERT_EQ(web.Finished(second)->kind, "success") << web.Finished(second)->text;
  EXPECT_EQ(RangesAsked(), (std::vector<std::string>{"bytes=1000-"}));
  EXPECT_EQ(Read(Target("pack.bin")), bytes);
}

TEST_F(DownloadComponentTest, AServerIgnoringTheRangeStartsTheFileOverNeverAppends) {
  const std::string bytes = web.Publish("pack.bin", 5000);
  Hold("pack.bin", bytes.substr(0, 1000));
  // The server answers the range request with all 5000 bytes. Appending them to the 1000 held
  // would give 6000 bytes with the start doubled, which the final comparison would catch.
  web.server().SetOptions(Faults().IgnoreRanges());
  const int id = Download("pack.bin");
  ASSERT_TRUE(web.RunUntilFinished(id));
  ASSERT_EQ(web.Finished(id)->kind, "success") << web.Finished(id)->text;
  EXPECT_EQ(RangesAsked(), (std::vector<std::string>{"bytes=1000-"}));
  EXPECT_EQ(Read(Target("pack.bin")), bytes);
}

TEST_F(DownloadComponentTest, A206FromTheWrongOffsetFailsAndLeavesTheHeldBytesAlone) {
  const std::string bytes = web.Publish("pack.bin", 5000);
  Hold("pack.bin", bytes.substr(0, 1000));
  // Asked for 1000, the server answers from 990. Appending that would repeat ten bytes, so the
  // download fails, names the offset it got and keeps the partial file for a later resume.
  web.server().SetOptions(Faults().ShiftRanges(-10));
  const int id = Download("pack.bin");
  ASSERT_TRUE(web.RunUntilFinished(id));
  const auto* done = web.Finished(id);
  EXPECT_EQ(done->kind, "failure");
  EXPECT_NE(done->text.find("990"), std::string::npos) << done->text;
  EXPECT_EQ(Read(Partial("pack.bin")), bytes.substr(0, 1000));
  EXPECT_FALSE(std::filesystem::exists(Target("pack.bin")));
}

TEST_F(DownloadComponentTest, A416ForAFileAlreadyCompleteMovesItIntoPlace) {
  const std::string bytes = web.Publish("pack.bin", 5000);
  // With all 5000 bytes held, the resume asks from offset 5000, one past the last byte, and there
  // is nothing left to send.
  Hold("pack.bin", bytes);
  const int id = Download("pack.bin");
  ASSERT_TRUE(web.RunUntilFinished(id));
  ASSERT_EQ(web.Finished(id)->kind, "success") << web.Finished(id)->text;
  EXPECT_EQ(web.Finished(id)->length, 5000);
  EXPECT_EQ(Read(Target("pack.bin")), bytes);
  EXPECT_FALSE(std::filesystem::exists(Partial("pack.bin")));
}

TEST_F(DownloadComponentTest, AnErrorStatusFailsWithoutWritingTheErrorPage) {
  const int id = Download("missing.bin");
  ASSERT_TRUE(web.RunUntilFinished(id));
  EXPECT_EQ(web.Finished(id)->kind, "failure");
  EXPECT_NE(web.Finished(id)->text.find("404"), std::string::npos) << web.Finished(id)->text;
  EXPECT_FALSE(std::filesystem::exists(Target("missing.bin")));
  // An error page stored here would be taken for the file's first bytes by the next resume.
  EXPECT_FALSE(std::filesystem::exists(Partial("missing.bin")));
}

TEST_F(DownloadComponentTest, AServerThatSendsNothingFailsAfterTheTimeout) {
  web.Publish("pack.bin", 100);
  web.server().SetOptions(Faults().Delay(std::chrono::milliseconds(5000)));
  downloads.m_Timeout = 1;
  const int id = Download("pack.bin");
  ASSERT_TRUE(web.RunUntilFinished(id));
  EXPECT_EQ(web.Finished(id)->kind, "failure");
}

TEST_F(DownloadComponentTest, AnUnwritableFolderIsReportedAsAFailure) {
  std::filesystem::create_directories(web.world().persistent());
  // A plain file sits where the folder would have to be. The URL is unpublished too, so finding
  // the blocker's name in the text shows that the folder problem is what gets reported.
  engine::WriteFileAtomic(web.world().persistent() / "blocker", "a file, not a folder");
  const int id = downloads.AddDownload((web.world().persistent() / "blocker" / "x.bin").string(),
                                       web.Url("x.bin"));
  ASSERT_TRUE(web.RunUntilFinished(id));
  EXPECT_EQ(web.Finished(id)->kind, "failure");
  EXPECT_NE(web.Finished(id)->text.find("blocker"), std::string::npos) << web.Finished(id)->text;
}

TEST_F(DownloadComponentTest, AtMostTheConcurrencyLimitRunAndTheSpeedIsMeasuredMeanwhile) {
  // At this pace a 100 KiB file takes about a quarter of a second, long enough for transfers to
  // overlap.
  constexpr std::uint64_t kRate = 400 * 1024;
  for (int i = 0; i < 4; ++i) web.Publish("p" + std::to_string(i), 100 * 1024);
  web.server().SetOptions(Faults().Rate(kRate));
  downloads.m_MaxConcurrentDownloads = 2;
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(Download("p" + std::to_string(i)));
  int most = 0;
  float fastest = 0;
  // The condition doubles as a sampler: each time it is evaluated it records the peak count and
  // speed before testing whether all four have finished.
  ASSERT_TRUE(web.RunUntil([&] {
    most = std::max(most, downloads.running_count());
    fastest = std::max(fastest, downloads.CurrentSpeed());
    return std::all_of(ids.begin(), ids.end(), [&](int id) { return web.Finished(id); });
  }));
  for (int id : ids) EXPECT_EQ(web.Finished(id)->kind, "success") << web.Finished(id)->text;
  EXPECT_EQ(most, 2);
  // Two paced transfers at once: well above nothing, and nowhere near an unpaced loopback.
  EXPECT_GT(fastest, 0.0f);
  EXPECT_LT(fastest, 2 * 3 * static_cast<float>(kRate));
  // The window shrinks to 50 ms and the sleep lasts 60 ms, so even the last bytes received have
  // left it and the speed is exactly zero.
  downloads.m_SpeedWindowSeconds = 0.05f;
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(downloads.CurrentSpeed(), 0.0f);
}

TEST_F(DownloadComponentTest, ARemovedDownloadStopsAndKeepsWhatItReceived) {
  web.Publish("pack.bin", 200 * 1024);
  web.server().SetOptions(Faults().Rate(100 * 1024));
  const int id = Download("pack.bin");
  // Existence is tested first because file_size throws for a missing file. At 100 KiB/s the whole
  // file needs about two seconds, so the download is still running when its first bytes show up.
  ASSERT_TRUE(web.RunUntil([&] {
    return std::filesystem::exists(Partial("pack.bin")) &&
           std::filesystem::file_size(Partial("pack.bin")) > 0;
  }));
  EXPECT_TRUE(downloads.RemoveDownload(id));
  // Extra frames give a late event the chance to arrive, so the null below means that removal
  // reported neither success nor failure.
  web.world().RunFrames(3);
  EXPECT_EQ(web.Finished(id), nullptr);
  EXPECT_GT(std::filesystem::file_size(Partial("pack.bin")), 0u);
  EXPECT_FALSE(std::filesystem::exists(Target("pack.bin")));
}

}  // namespace
}  // namespace hearth::framework
