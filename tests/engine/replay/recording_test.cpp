// The recording file: what is written comes back field for field, replays find the first entry
// that differs, and truncated or damaged files are refused naming the file, entry and offset.
#include "engine/replay/recording.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "support/test_engine.h"

namespace hearth::engine {
namespace {

// Gives each test a temporary folder of its own with one recording file in it, plus helpers to
// read and replace the raw bytes.
class RecordingTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_.path() / "run.hrec"; }

  // Two frames: input and a story line in the first, a web response in the second.
  void WriteTwoFrames() {
    auto recording = Recording::Create(File(), "1.2.3", "abc");
    // Check adds an entry while recording and compares with the stored one while replaying. This
    // one comes before the first BeginFrame, so a replay has to check it before its own first
    // frame too.
    recording->Check(RecordKind::Story, {std::int64_t{0}, std::string("started")}, "tells");
    recording->BeginFrame(0.25);
    recording->Write(RecordKind::Input, {std::int64_t{1}, std::int64_t{27}, std::int64_t{1}});
    recording->BeginFrame(0.5);
    // The body holds a zero byte, so its length of 16 is passed explicitly; without it the string
    // would end after "body".
    recording->Write(RecordKind::HttpDone,
                     {std::int64_t{1}, std::int64_t{200}, std::string("body\0with a zero", 16)});
    // Finish writes the end entry. A file without one is refused as incomplete.
    recording->Finish();
  }
  Bytes Read() const { return ReadFileBytes(File()).value(); }
  void Rewrite(const Bytes& bytes) const { WriteFileAtomic(File(), ToString(bytes)); }

  testing::TempDir dir_;
};

TEST_F(RecordingTest, AReplayGivesBackTheFramesAndEntriesInTheirOrder) {
  WriteTwoFrames();
  auto replay = Recording::Open(File());
  EXPECT_EQ(replay->recorded_version(), "1.2.3");
  EXPECT_EQ(replay->fingerprint(), "abc");
  EXPECT_EQ(replay->recorded_frames(), 2);
  replay->Check(RecordKind::Story, {std::int64_t{0}, std::string("started")}, "tells");
  // A replay returns the recorded frame time, 0.25, and not the 1.0 that the caller measured. That
  // keeps the run on the recorded timing.
  EXPECT_EQ(replay->BeginFrame(1.0), 0.25);
  ASSERT_NE(replay->Peek(RecordKind::Input), nullptr);
  EXPECT_EQ(replay->Peek(RecordKind::HttpDone), nullptr);  // not next
  // Peek leaves the entry in place. It has to be consumed before the next BeginFrame, or it counts
  // as one the run never asked for.
  replay->Consume();
  EXPECT_EQ(replay->BeginFrame(1.0), 0.5);
  const RecordEntry* done = replay->Peek(RecordKind::HttpDone);
  ASSERT_NE(done, nullptr);
  // Fields are read in the order they were written, and each call moves on to the next one.
  RecordFields fields = replay->Fields(*done);
  EXPECT_EQ(fields.Int(), 1);
  EXPECT_EQ(fields.Int(), 200);
  EXPECT_EQ(fields.Text(), std::string("body\0with a zero", 16));
  EXPECT_THROW(fields.Text(), RecordingError);  // no fourth field
  replay->Consume();
  replay->Finish();
  EXPECT_FALSE(replay->diverged()) << replay->divergence();
}

TEST_F(RecordingTest, TheFirstDivergenceIsToldOnceWithItsFrame) {
  WriteTwoFrames();
  auto replay = Recording::Open(File());
  std::vector<std::string> told;
  replay->set_divergence_sink([&](std::int64_t frame, const std::string& what) {
    told.push_back(std::to_string(frame) + ": " + what);
  });
  replay->Check(RecordKind::Story, {std::int64_t{0}, std::string("started")}, "tells");
  replay->BeginFrame(1.0);
  // The input entry of frame 1 was never asked for.
  replay->BeginFrame(1.0);
  // This entry differs as well, but a divergence has already been reported, so the sink must not
  // be called a second time.
  replay->Check(RecordKind::Story, {std::int64_t{2}, std::string("other")}, "tells \"other\"");
  ASSERT_EQ(told.size(), 1u);
  // The mismatch shows up when frame 2 begins, so it carries that number although the unused entry
  // belongs to frame 1. The values 1, 27, 1 are the fields of that entry.
  EXPECT_EQ(told[0], "2: the recording has input 1, 27, 1 that this run did not ask for");
  EXPECT_TRUE(replay->diverged());
  EXPECT_EQ(replay->Peek(RecordKind::Input), nullptr);  // nothing is answered after it
}

TEST_F(RecordingTest, TruncatedOrDamagedFilesAreRefusedNamingTheEntryAndOffset) {
  WriteTwoFrames();
  const Bytes good = Read();
  struct Case {
    const char* name;
    // The bytes are taken by value, so each case damages its own copy and the good recording stays
    // intact for the next.
    std::function<Bytes(Bytes)> damage;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"cut inside an entry",
       [](Bytes b) {
         // The end entry takes up the last 18 bytes, so this cut falls inside it, whereas the next
         // case removes it whole.
         b.resize(b.size() - 3);
         return b;
       },
       "the file is cut short"},
      {"cut between entries (no end)",
       [](Bytes b) {
         b.resize(b.size() - 18);  // the end entry: kind, length, one integer field, checksum
         return b;
       },
       "the end of the recording is missing"},
      {"a flipped byte",
       [](Bytes b) {
         // The XOR flips a single bit and leaves the file size alone, so the checksum has to
         // reveal the change.
         b[40] ^= 0x10;
         return b;
       },
       "the entry is damaged (its checksum does not match)"},
      {"a length far past the end",
       [](Bytes b) {
         // The length is stored with its lowest byte first: ff ff ff 7f reads as 0x7fffffff, or
         // 2147483647. That is above the limit, so it is refused for its size and not as a short
         // file.
         b[13] = 0xff;  // the header entry's length, after the magic, version and kind
         b[14] = 0xff;
         b[15] = 0xff;
         b[16] = 0x7f;
         return b;
       },
       "the entry's length 2147483647 is over the limit of 1073741824 bytes (entry 0, offset 12)"},
      {"a length past the end",
       [](Bytes b) {
         // The second-lowest byte counts in steps of 256, so 0x10 stands for 16 * 256 = 4096. This
         // stays under the limit but reaches past the end of this small file.
         b[14] = 0x10;  // 4096 more
         return b;
       },
       "the file is cut short: the entry's length"},
      {"another format version",
       [](Bytes b) {
         // The version follows the eight bytes of magic.
         b[8] = 9;
         return b;
       },
       "format version 9"},
      {"not a recording", [](Bytes) { return ToBytes("plain text, not a recording"); },
       "not a hearth recording"},
      {"bytes after the end",
       [](Bytes b) {
         b.push_back(2);
         return b;
       },
       "bytes follow the end of the recording"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rewrite(c.damage(good));
    try {
      // Open alone has to find the damage, even at the very end of the file, before any entry is
      // replayed.
      Recording::Open(File());
      ADD_FAILURE() << "accepted";
    } catch (const RecordingError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("recording " + File().string() + ": "), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

// Create does not make the missing folder. It throws straight away, so a run does not go on
// without its recording.
TEST_F(RecordingTest, AFileThatCannotBeWrittenIsRefusedAtOnce) {
  EXPECT_THROW(Recording::Create(dir_.path() / "no-such-folder" / "run.hrec", "1", "x"),
               RecordingError);
}

}  // namespace
}  // namespace hearth::engine
