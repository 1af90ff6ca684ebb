// The updatable mode against the dev content server on loopback: a full update from nothing, a
// list already current, resumed and restarted transfers, corrupted packs retried and reported,
// refused version lists, a full disk, and stale packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/files.h"
#include "framework/resource/installed_packs.h"
#include "framework/resource/resource_test_world.h"
#include "support/small_disk.h"

namespace hearth::framework {
namespace {

using testing::Noise;
using testing::PackContents;
using testing::Published;
using testing::ResourceTestWorld;

constexpr const char* kMainScript = "Assets/Game/BuildResources/Lua/main.bytes";
constexpr const char* kBig = "Assets/Game/BuildResources/Media/big.bytes";
constexpr const char* kSmall = "Assets/Game/BuildResources/Configs/small.bytes";

class ResourceUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override { ReferencePool::ClearAll(); }

  PackContents Contents() const {
    return {{"Lua", {{kMainScript, "print('main')"}}},
            {"Media", {{kBig, big}}},
            {"Configs", {{kSmall, Noise(3000, 2)}}}};
  }
  const VersionList::Pack& PackNamed(const Published& p, const std::string& name) const {
    return *std::find_if(p.list.packs.begin(), p.list.packs.end(),
                         [&](const auto& x) { return x.name == name; });
  }
  std::filesystem::path Partial(const VersionList::Pack& pack) const {
    return w.read_write() / (pack.path() + ContentLayout::kDownloadSuffix);
  }
  // Puts the first `n` bytes of the pack where an earlier run left its partial download.
  void HoldPartial(const Published& p, const VersionList::Pack& pack, std::size_t n) const {
    const engine::Bytes& bytes = p.packs.at(pack.path());
    engine::WriteFileAtomic(Partial(pack), std::string(bytes.begin(), bytes.begin() + n));
  }
  // The list and the check, ready for UpdateResources.
  void PrepareUpdate(const Published& p, int version = 7) {
    ASSERT_EQ(w.resources().CheckVersionList(version), CheckVersionListResult::NeedUpdate);
    ASSERT_EQ(w.UpdateVersionList(p), "");
    w.CheckResources();
  }

  std::string big = Noise(600 * 1024, 1);
  ResourceTestWorld w;
};

TEST_F(ResourceUpdateTest, AFullUpdateFromNothingBringsEveryPackAndTheirAssetsLoad) {
  const Published p = w.PublishToServer(Contents(), 7);
  w.Serve();
  EXPECT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::NeedUpdate);
  ASSERT_EQ(w.UpdateVersionList(p), "");
  EXPECT_TRUE(std::filesystem::exists(w.read_write() / ContentLayout::kVersionListFile));

  const auto check = w.CheckResources();
  std::int64_t length = 0, compressed = 0;
  for (const auto& pack : p.list.packs) {
    length += pack.length;
    compressed += pack.compressed_length;
  }
  EXPECT_EQ(check.count, 3);
  EXPECT_EQ(check.moved, 0);
  EXPECT_EQ(check.removed, 0);
  EXPECT_EQ(check.length, length);
  EXPECT_EQ(check.compressed, compressed);
  EXPECT_FALSE(w.resources().resources_ready());

  EXPECT_EQ(w.UpdateResources(), true);
  ASSERT_EQ(w.Successes(), 3);
  EXPECT_EQ(w.Failures(), 0);
  for (const auto& e : w.events()) {
    const auto& pack = PackNamed(p, e.name);
    EXPECT_EQ(e.path_or_error, (w.read_write() / pack.path()).string());
    EXPECT_EQ(e.uri, w.server().BaseUrl() + "/" + pack.path());
    EXPECT_EQ(e.length, pack.length);
    EXPECT_EQ(e.compressed_length, pack.compressed_length);
    EXPECT_TRUE(std::filesystem::exists(e.path_or_error));
    EXPECT_FALSE(std::filesystem::exists(Partial(pack)));
  }
  EXPECT_TRUE(w.resources().resources_ready());
  const AssetPtr asset = w.Load(kBig);
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->text(), big);
  EXPECT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::Updated);
}

TEST_F(ResourceUpdateTest, TheNextRunWithTheListCurrentDownloadsNothing) {
  const Published p = w.PublishToServer(Contents(), 7);
  w.Serve();
  PrepareUpdate(p);
  ASSERT_EQ(w.UpdateResources(), true);

  w.Restart();
  w.server().ClearRequests();
  EXPECT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::Updated);
  const auto check = w.CheckResources();
  EXPECT_EQ(check.count, 0);
  EXPECT_EQ(check.length, 0);
  EXPECT_EQ(w.UpdateResources(), true);
  EXPECT_TRUE(w.server().Requests().empty());
  EXPECT_EQ(w.events().size(), 0u);
  ASSERT_NE(w.Load(kMainScript), nullptr);
  // A newer resource version on the server makes the same list outdated.
  EXPECT_EQ(w.resources().CheckVersionList(8), CheckVersionListResult::NeedUpdate);
}

TEST_F(ResourceUpdateTest, ACutOffTransferResumesFromTheBytesItHolds) {
  const Published p = w.PublishToServer(Contents(), 7);
  tools::DevContentServer::Options cut;
  cut.dropAfterBytes = 200 * 1024;
  w.Serve(cut);
  PrepareUpdate(p);
  ASSERT_EQ(w.UpdateResources(), true);
  EXPECT_EQ(w.Failures(), 0) << "a cut-off that made progress resumes without using a retry";
  const auto ranges = w.GetsOf("Media.");
  ASSERT_GE(ranges.size(), 3u);
  EXPECT_EQ(ranges[0], "");
  EXPECT_EQ(ranges[1], "bytes=204800-");
  EXPECT_EQ(ranges[2], "bytes=409600-");
  EXPECT_EQ(w.Load(kBig)->text(), big);
}

TEST_F(ResourceUpdateTest, APartialDownloadLeftByAnEarlierRunIsContinued) {
  const Published p = w.PublishToServer(Contents(), 7);
  w.Serve();
  PrepareUpdate(p);
  HoldPartial(p, PackNamed(p, "Media"), 100000);
  ASSERT_EQ(w.UpdateResources(), true);
  EXPECT_EQ(w.GetsOf("Media."), std::vector<std::string>{"bytes=100000-"});
  EXPECT_EQ(w.Load(kBig)->text(), big);
}

// Servers that do not honour the range: the whole body or a range from elsewhere is never
// appended to what the partial file holds.
struct RangeFault {
  const char* name;
  bool ignore_ranges;
  std::int64_t shift;
  int failed_attempts;  // a range from the wrong byte costs one; the whole body costs none
};

class ResourceRangeFaultTest : public ResourceUpdateTest,
                               public ::testing::WithParamInterface<RangeFault> {};

TEST_P(ResourceRangeFaultTest, StartsOverAndEndsWithTheRightPack) {
  const Published p = w.PublishToServer(Contents(), 7);
  tools::DevContentServer::Options fault;
  fault.ignoreRanges = GetParam().ignore_ranges;
  fault.rangeStartShift = GetParam().shift;
  w.Serve(fault);
  PrepareUpdate(p);
  HoldPartial(p, PackNamed(p, "Media"), 100000);
  ASSERT_EQ(w.UpdateResources(), true) << w.world().log().Dump();
  EXPECT_EQ(w.Failures(), GetParam().failed_attempts);
  EXPECT_EQ(w.GetsOf("Media.").front(), "bytes=100000-");
  EXPECT_EQ(w.Load(kBig)->text(), big);
}

INSTANTIATE_TEST_SUITE_P(Faults, ResourceRangeFaultTest,
                         ::testing::Values(RangeFault{"IgnoresRanges", true, 0, 0},
                                           RangeFault{"ShiftsRanges", false, 1000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that always answers from the wrong byte: each start-over is an attempt, so the update
// ends with the failure after the last one instead of asking again without end.
TEST_F(ResourceUpdateTest, AServerAnsweringTheWrongBytesUsesUpTheAttempts) {
  const Published p = w.PublishToServer(Contents(), 7);
  w.resources().m_UpdateRetryCount = 3;
  w.Serve();
  PrepareUpdate(p);
  w.server().SetOptions(tools::DevContentServer::Options().PartialForPlain());
  ASSERT_EQ(w.UpdateResources(), false);
  EXPECT_EQ(w.GetsOf("Media.").size(), 3u);
  EXPECT_EQ(w.Failures(), 9);  // three attempts at each pack
  for (const auto& e : w.events()) {
    EXPECT_NE(e.path_or_error.find("answered the range from byte 1, asked for 0"),
              std::string::npos)
        << e.path_or_error;
  }
}

// Retries wait: the n-th between half and all of delay * 2^(n-1), capped.
TEST_F(ResourceUpdateTest, RetriesBackOffExponentiallyWithJitter) {
  const Published p = w.PublishToServer(Contents(), 7);
  std::filesystem::remove(w.server_folder() / PackNamed(p, "Configs").path());
  w.resources().m_UpdateRetryCount = 4;
  w.resources().m_UpdateRetryDelaySeconds = 0.04f;
  w.resources().m_UpdateRetryMaxDelaySeconds = 0.1f;
  w.Serve();
  PrepareUpdate(p);
  ASSERT_EQ(w.UpdateResources(), false);
  std::vector<double> waits;
  const std::string log = w.world().log().Dump();
  const std::string marker =
      "retrying " + w.server().BaseUrl() + "/" + PackNamed(p, "Configs").path() + " in ";
  for (std::size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    waits.push_back(std::stod(log.substr(at + marker.size())));
  }
  ASSERT_EQ(waits.size(), 3u) << log;
  const double full[] = {0.04, 0.08, 0.1};
  for (std::size_t i = 0; i < waits.size(); ++i) {
    EXPECT_GE(waits[i], full[i] / 2 - 0.005) << i;
    EXPECT_LE(waits[i], full[i] + 0.005) << i;
  }
}

TEST_F(ResourceUpdateTest, ACorruptedPackIsRetriedThenReportedWithItsRetryCounts) {
  const Published p = w.PublishToServer(Contents(), 7);
  const auto& media = PackNamed(p, "Media");
  // Same name and length, other bytes: what a damaged cache would serve.
  engine::WriteFileAtomic(w.server_folder() / media.path(), Noise(media.compressed_length, 99));
  w.resources().m_UpdateRetryCount = 3;
  w.Serve();
  PrepareUpdate(p);
  ASSERT_EQ(w.UpdateResources(), false);
  std::vector<int> retries;
  for (const auto& e : w.events()) {
    if (e.success) continue;
    EXPECT_EQ(e.name, "Media");
    EXPECT_EQ(e.total_retry, 3);
    EXPECT_NE(e.path_or_error.find("SHA-256 mismatch"), std::string::npos) << e.path_or_error;
    retries.push_back(e.retry);
  }
  EXPECT_EQ(retries, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w.Successes(), 2);
  EXPECT_EQ(w.GetsOf("Media.").size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(w.read_write() / media.path()));
  EXPECT_FALSE(std::filesystem::exists(Partial(media)));
  EXPECT_FALSE(w.resources().resources_ready());
}

TEST_F(ResourceUpdateTest, AMissingPackFailsEachAttemptWithTheHttpStatus) {
  const Published p = w.PublishToServer(Contents(), 7);
  std::filesystem::remove(w.server_folder() / PackNamed(p, "Configs").path());
  w.resources().m_UpdateRetryCount = 2;
  w.Serve();
  PrepareUpdate(p);
  ASSERT_EQ(w.UpdateResources(), false);
  ASSERT_EQ(w.Failures(), 2);
  // The other packs download beside it, so their successes may come after its last failure.
  const auto last_failure = std::find_if(w.events().rbegin(), w.events().rend(),
                                         [](const testing::UpdateEvent& e) { return !e.success; });
  ASSERT_NE(last_failure, w.events().rend());
  EXPECT_NE(last_failure->path_or_error.find("HTTP 404"), std::string::npos);
  EXPECT_EQ(last_failure->retry, 2);
}

TEST_F(ResourceUpdateTest, AFullDiskIsReportedAtOnceWithoutRetries) {
  const Published p = w.PublishToServer(Contents(), 7);
  // The read-write folder on a file system with room for the list and the small packs only.
  hearth::testing::SmallDisk disk(w.read_write(), 256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  w.Serve();
  PrepareUpdate(p);
  const auto& media = PackNamed(p, "Media");
  w.resources().m_DownloadConcurrency = 1;
  ASSERT_EQ(w.UpdateResources(), false);
  std::vector<testing::UpdateEvent> failures;
  for (const auto& e : w.events()) {
    if (!e.success) failures.push_back(e);
  }
  // The pack that filled the disk, and perhaps one the worker had started just before the stop:
  // each fails once, finally, and none is asked for again.
  ASSERT_GE(failures.size(), 1u) << w.world().log().Dump();
  EXPECT_TRUE(std::any_of(failures.begin(), failures.end(),
                          [](const auto& e) { return e.name == "Media"; }));
  for (const auto& e : failures) {
    EXPECT_EQ(e.retry, e.total_retry);
    EXPECT_NE(e.path_or_error.find("disk full"), std::string::npos) << e.path_or_error;
    EXPECT_LE(w.GetsOf(e.name + ".").size(), 1u) << e.name;
  }
  // What was installed before the disk filled stays, and the stored list with it.
  EXPECT_TRUE(std::filesystem::exists(w.read_write() / ContentLayout::kVersionListFile));
  EXPECT_FALSE(std::filesystem::exists(w.read_write() / media.path()));
}

// Version lists the host must refuse before it trusts any length or hash in them.
struct ListTamper {
  const char* name;
  std::function<void(Published&, const std::string& other_key)> tamper;
  const char* error;
};

class ResourceListRefusalTest : public ResourceUpdateTest,
                                public ::testing::WithParamInterface<ListTamper> {};

TEST_P(ResourceListRefusalTest, IsRefusedThroughTheFailureContinuation) {
  Published p = testing::Publish(Contents(), 7, w.key().private_pem);
  GetParam().tamper(p, Ed25519::Generate().private_pem);
  testing::WriteServer(p, w.server_folder());
  w.Serve();
  ASSERT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::NeedUpdate);
  const std::string error = w.UpdateVersionList(p);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(w.read_write() / ContentLayout::kVersionListFile));
  EXPECT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::NeedUpdate);
  EXPECT_TRUE(w.GetsOf("packs/").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ResourceListRefusalTest,
    ::testing::Values(ListTamper{"TamperedBody",
                                 [](Published& p, const std::string&) {
                                   // Change a digit of a pack's listed length; the version file's
                                   // figures are made to match, as an attacker who controls the
                                   // server can.
                                   std::string list = p.signed_list;
                                   char& digit = list[list.find("\"length\":") + 9];
                                   digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
                                   testing::Seal(p, list);
                                 },
                                 "signature does not match"},
                      ListTamper{"SignedWithAnotherKey",
                                 [](Published& p, const std::string& other) {
                                   const engine::Bytes envelope = p.list.Sign(other);
                                   testing::Seal(p, std::string(envelope.begin(), envelope.end()));
                                 },
                                 "signature does not match"},
                      ListTamper{"Unsigned",
                                 [](Published& p, const std::string&) {
                                   testing::Seal(p, p.list.ToJson());
                                 },
                                 "not signed"},
                      ListTamper{"Truncated",
                                 [](Published& p, const std::string&) {
                                   // Cut inside the signature; the version file's figures match.
                                   testing::Seal(
                                       p, p.signed_list.substr(0, p.signed_list.size() - 10));
                                 },
                                 "the version list envelope is truncated"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceUpdateTest, AListForAnotherResourceVersionIsRefused) {
  Published p = testing::Publish(Contents(), 6, w.key().private_pem);
  testing::WriteServer(p, w.server_folder());
  w.Serve();
  ASSERT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::NeedUpdate);
  const std::string error = w.UpdateVersionList(p);
  EXPECT_NE(error.find("for resource version 6, the version file names 7"), std::string::npos)
      << error;
}

// Yesterday's list, properly signed, served again after today's was installed: refused like a
// tampered one, so the device is not rolled back; today's list is still accepted.
TEST_F(ResourceUpdateTest, AnOlderSignedListIsRefusedAfterANewerOneWasInstalled) {
  const Published yesterday = w.PublishToServer(Contents(), 7, 100);
  const Published today = w.PublishToServer(Contents(), 8, 101);
  w.Serve();
  ASSERT_EQ(w.resources().CheckVersionList(8), CheckVersionListResult::NeedUpdate);
  ASSERT_EQ(w.UpdateVersionList(today), "");

  w.Restart();
  ASSERT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::NeedUpdate);
  const std::string error = w.UpdateVersionList(yesterday);
  EXPECT_NE(error.find("the version list has sequence 100, older than the 101 installed here"),
            std::string::npos)
      << error;
  EXPECT_EQ(w.GetsOf("versionlist.").size(), 2u) << "refused at once, not retried";
  EXPECT_EQ(w.resources().CheckVersionList(8), CheckVersionListResult::Updated)
      << "the installed list stays";
  EXPECT_EQ(w.UpdateVersionList(today), "");
}

TEST_F(ResourceUpdateTest, WrongVersionFileFiguresAreRefused) {
  Published p = w.PublishToServer(Contents(), 7);
  w.Serve();
  p.zip_hash ^= 1;
  EXPECT_NE(w.UpdateVersionList(p).find("VersionListZipHashCode"), std::string::npos);
  w.resources().m_VersionListPublicKey = "not a key";
  EXPECT_NE(w.UpdateVersionList(p).find("public key"), std::string::npos);
}

TEST_F(ResourceUpdateTest, PacksShippedReadOnlyAreUsedAndStalePacksRemoved) {
  const Published p = w.PublishToServer(Contents(), 7);
  const auto& lua = PackNamed(p, "Lua");
  engine::WriteFileAtomic(w.read_only() / lua.path(), testing::Text(p.packs.at(lua.path())));
  const auto packs = w.read_write() / ContentLayout::kPacksFolder;
  const std::string stale = "Old." + std::string(64, 'a') + ".pack";
  engine::WriteFileAtomic(packs / stale, "stale");
  engine::WriteFileAtomic(packs / (stale + ContentLayout::kDownloadSuffix), "stale");
  // Not a name the host writes: not its to delete.
  engine::WriteFileAtomic(packs / "notes.txt", "the player's own");
  engine::WriteFileAtomic(packs / "Old.0000.pack", "not ours either");
  w.Serve();
  ASSERT_EQ(w.UpdateVersionList(p), "");
  const auto check = w.CheckResources();
  EXPECT_EQ(check.moved, 1);
  EXPECT_EQ(check.removed, 2);
  EXPECT_EQ(check.count, 2);
  ASSERT_EQ(w.UpdateResources(), true);
  EXPECT_TRUE(w.GetsOf("Lua.").empty());
  EXPECT_EQ(w.Load(kMainScript)->text(), "print('main')");
  EXPECT_FALSE(std::filesystem::exists(packs / stale));
  EXPECT_TRUE(std::filesystem::exists(packs / "notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(packs / "Old.0000.pack"));
}

// A packs folder that is a link to another folder: nothing there is deleted or written, and the
// packs go to a real folder of the player's own.
TEST_F(ResourceUpdateTest, APacksFolderLinkedElsewhereIsNeverCleanedOrWritten) {
  const Published p = w.PublishToServer(Contents(), 7);
  const auto elsewhere = w.world().root() / "photos";
  engine::WriteFileAtomic(elsewhere / ("Old." + std::string(64, 'b') + ".pack"), "a photo");
  engine::WriteFileAtomic(elsewhere / "holiday.jpg", "a photo");
  std::filesystem::create_directories(w.read_write());
  std::filesystem::create_symlink(elsewhere, w.read_write() / ContentLayout::kPacksFolder);
  w.Serve();
  ASSERT_EQ(w.UpdateVersionList(p), "");
  const auto check = w.CheckResources();
  EXPECT_EQ(check.removed, 0);
  ASSERT_EQ(w.UpdateResources(), true);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_FALSE(std::filesystem::is_symlink(w.read_write() / ContentLayout::kPacksFolder));
  EXPECT_TRUE(std::filesystem::exists(w.read_write() / PackNamed(p, "Media").path()));
  EXPECT_NE(w.world().log().Dump().find("nothing behind it is touched"), std::string::npos);
}

// A partial download that is a link to a file outside: the file is left as it was.
TEST_F(ResourceUpdateTest, APartialDownloadLinkedOutsideIsNotWrittenThrough) {
  const Published p = w.PublishToServer(Contents(), 7);
  w.Serve();
  PrepareUpdate(p);
  const auto& media = PackNamed(p, "Media");
  const auto outside = w.world().root() / "outside.bin";
  engine::WriteFileAtomic(outside, "the player's own");
  std::filesystem::create_symlink(outside, Partial(media));
  ASSERT_EQ(w.UpdateResources(), true) << w.world().log().Dump();
  EXPECT_EQ(*engine::ReadFileText(outside), "the player's own");
  EXPECT_EQ(w.Load(kBig)->text(), big);
}

// Installed packs damaged after their download: each is found at the next check and fetched
// again, the others are not.
struct InstalledDamage {
  const char* name;
  std::function<void(const std::filesystem::path&)> harm;
  bool logged_as_damaged;  // same length, other bytes: only the hash can tell
};

class ResourceDamagedPackTest : public ResourceUpdateTest,
                                public ::testing::WithParamInterface<InstalledDamage> {};

TEST_P(ResourceDamagedPackTest, IsDownloadedAgainAtTheNextCheck) {
  const Published p = w.PublishToServer(Contents(), 7);
  w.Serve();
  PrepareUpdate(p);
  ASSERT_EQ(w.UpdateResources(), true);
  const auto& media = PackNamed(p, "Media");
  GetParam().harm(w.read_write() / media.path());

  w.Restart();
  w.server().ClearRequests();
  ASSERT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::Updated);
  const auto check = w.CheckResources();
  EXPECT_EQ(check.count, 1);
  EXPECT_EQ(check.compressed, media.compressed_length);
  const std::string log = w.world().log().Dump();
  EXPECT_EQ(log.find("installed pack " + (w.read_write() / media.path()).string() +
                     " is damaged") != std::string::npos,
            GetParam().logged_as_damaged)
      << log;
  ASSERT_EQ(w.UpdateResources(), true);
  EXPECT_EQ(w.GetsOf("Media.").size(), 1u);
  EXPECT_TRUE(w.GetsOf("Lua.").empty());
  EXPECT_EQ(w.Load(kBig)->text(), big);
}

INSTANTIATE_TEST_SUITE_P(
    Harm, ResourceDamagedPackTest,
    ::testing::Values(
        InstalledDamage{"OverwrittenInPlace",
                        [](const std::filesystem::path& pack) {
                          std::fstream f(pack, std::ios::in | std::ios::out | std::ios::binary);
                          f.seekp(5000);
                          f.write("damaged", 7);
                        },
                        true},
        InstalledDamage{"Truncated",
                        [](const std::filesystem::path& pack) {
                          std::filesystem::resize_file(pack, std::filesystem::file_size(pack) / 2);
                        },
                        false},
        InstalledDamage{"Deleted",
                        [](const std::filesystem::path& pack) { std::filesystem::remove(pack); },
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage that leaves the file's stamp as it was (a flipped bit in storage) passes the check, but
// the first read that fails makes the next start hash the pack and fetch it again.
TEST_F(ResourceUpdateTest, APackThatFailsToReadIsCheckedAgainAtTheNextStart) {
  const Published p = w.PublishToServer(Contents(), 7);
  w.Serve();
  PrepareUpdate(p);
  ASSERT_EQ(w.UpdateResources(), true);
  const auto pack = w.read_write() / PackNamed(p, "Media").path();
  {
    std::fstream f(pack, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(pack) / 2));
    f.write("damaged", 7);
  }
  InstalledPacks record(pack.parent_path() / InstalledPacks::kRecordFile);
  record.Remember(pack);  // as though the stamp had not moved
  record.Save();
  w.Restart();
  ASSERT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::Updated);
  ASSERT_EQ(w.CheckResources().count, 0);
  EXPECT_EQ(w.Load(kBig), nullptr);

  w.Restart();
  ASSERT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::Updated);
  EXPECT_EQ(w.CheckResources().count, 1);
  ASSERT_EQ(w.UpdateResources(), true);
  EXPECT_EQ(w.Load(kBig)->text(), big);
}

// Verified packs are remembered: a start with nothing changed hashes none of them again.
TEST_F(ResourceUpdateTest, AnUntouchedInstallIsNotHashedAgain) {
  const Published p = w.PublishToServer(Contents(), 7);
  w.Serve();
  PrepareUpdate(p);
  ASSERT_EQ(w.UpdateResources(), true);
  w.Restart();
  ASSERT_EQ(w.resources().CheckVersionList(7), CheckVersionListResult::Updated);
  EXPECT_EQ(w.CheckResources().count, 0);
  EXPECT_EQ(w.world().log().Dump().find("verified"), std::string::npos) << w.world().log().Dump();
}

}  // namespace
}  // namespace hearth::framework
