// The temporary file of a download: appends keep what it held, a full disk is reported, and the
// move into place replaces the target in one step.
#include "framework/http/partial_file.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "support/small_disk.h"
#include "support/test_engine.h"

namespace hearth::framework {
namespace {

std::span<const std::uint8_t> Span(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(PartialFileTest, ReopeningKeepsTheHeldBytesAndAppendsAfterThem) {
  hearth::testing::TempDir dir;
  const auto path = dir.path() / "deep" / "folder" / "a.temp";
  {
    PartialFile file;
    const auto opened = file.Open(path);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(file.length(), 0u);
    ASSERT_TRUE(file.Append(Span("hello ")));
  }
  PartialFile file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.length(), 6u);
  ASSERT_TRUE(file.Append(Span("world")));
  EXPECT_EQ(file.length(), 11u);
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(engine::ReadFileText(path), "hello world");
}

TEST(PartialFileTest, TruncateDropsTheHeldBytes) {
  hearth::testing::TempDir dir;
  PartialFile file;
  ASSERT_TRUE(file.Open(dir.path() / "a.temp"));
  ASSERT_TRUE(file.Append(Span("stale")));
  ASSERT_TRUE(file.Truncate());
  ASSERT_TRUE(file.Append(Span("new")));
  file.Close();
  EXPECT_EQ(engine::ReadFileText(dir.path() / "a.temp"), "new");
}

TEST(PartialFileTest, MoveIntoReplacesTheTargetAndLeavesNoTemporaryFile) {
  hearth::testing::TempDir dir;
  engine::WriteFileAtomic(dir.path() / "final.bin", "old");
  PartialFile file;
  ASSERT_TRUE(file.Open(dir.path() / "final.bin.temp"));
  ASSERT_TRUE(file.Append(Span("complete")));
  const auto moved = file.MoveInto(dir.path() / "final.bin");
  ASSERT_TRUE(moved) << moved.error();
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(engine::ReadFileText(dir.path() / "final.bin"), "complete");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "final.bin.temp"));
}

TEST(PartialFileTest, AFullDiskIsReportedWithTheSystemsReason) {
  hearth::testing::TempDir dir;
  hearth::testing::SmallDisk disk(dir.path() / "disk", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  PartialFile file;
  const auto opened = file.Open(disk.folder() / "a.download");
  ASSERT_TRUE(opened) << opened.error();
  const auto appended = file.Append(Span(std::string(256 * 1024, 'x')));
  ASSERT_FALSE(appended);
  EXPECT_NE(appended.error().find("No space left on device"), std::string::npos)
      << appended.error();
}

// A partial file is the host's own: a link planted in its place is not followed, so the file it
// points at stays as it was, and the download goes on in a new file of its own.
TEST(PartialFileTest, ALinkInItsPlaceIsReplacedAndItsTargetLeftAlone) {
  hearth::testing::TempDir dir;
  engine::WriteFileAtomic(dir.path() / "outside.txt", "keep me");
  std::filesystem::create_symlink(dir.path() / "outside.txt", dir.path() / "a.download");
  PartialFile file;
  const auto opened = file.Open(dir.path() / "a.download");
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(file.length(), 0u);
  ASSERT_TRUE(file.Append(Span(std::string("new"))));
  ASSERT_TRUE(file.Close());
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "a.download"));
  EXPECT_EQ(*engine::ReadFileText(dir.path() / "outside.txt"), "keep me");
  EXPECT_EQ(*engine::ReadFileText(dir.path() / "a.download"), "new");
}

TEST(PartialFileTest, AFolderThatIsAFileCannotHoldIt) {
  hearth::testing::TempDir dir;
  engine::WriteFileAtomic(dir.path() / "plain", "x");
  PartialFile file;
  const auto opened = file.Open(dir.path() / "plain" / "a.temp");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("plain"), std::string::npos) << opened.error();
}

}  // namespace
}  // namespace hearth::framework
