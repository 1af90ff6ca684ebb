// Packs written by the content build read back exactly; damaged or foreign files are refused
// with a message naming the file, never read past their end.
#include "framework/resource/pack_file.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "framework/framework_test_world.h"
#include "framework/resource/pack_writer.h"
#include "framework/resource/resource_test_world.h"

namespace hearth::framework {
namespace {

class PackFileTest : public ::testing::Test {
 protected:
  // Every pack goes to the same path, which is returned because the damage tests look for it in
  // the error message.
  std::filesystem::path Write(const engine::Bytes& bytes) {
    const auto path = dir.path() / "a.pack";
    engine::WriteFileAtomic(path, engine::ToString(bytes));
    return path;
  }
  // Covers both storage methods and an entry without bytes. "text" is added first but lies last in
  // the file, which the damage cases rely on when they change the final byte.
  engine::Bytes Sample() const {
    PackWriter writer;
    writer.Add("text", engine::ToBytes(std::string(5000, 'x')));    // compresses
    writer.Add("noise", engine::ToBytes(testing::Noise(3000, 1)));  // stays stored
    writer.Add("empty", {});
    return writer.Finish();
  }
  testing::TempFolder dir;
};

TEST_F(PackFileTest, WrittenEntriesReadBackWhetherCompressedOrStored) {
  const auto pack = PackFile::Open(Write(Sample()));
  ASSERT_EQ(pack->entries().size(), 3u);
  EXPECT_EQ(pack->Find("text")->method, PackFile::Method::Zlib);
  EXPECT_EQ(pack->Find("noise")->method, PackFile::Method::Stored);
  EXPECT_EQ(engine::ToString(pack->Read(*pack->Find("text"))), std::string(5000, 'x'));
  EXPECT_EQ(engine::ToString(pack->Read(*pack->Find("noise"))), testing::Noise(3000, 1));
  EXPECT_TRUE(pack->Read(*pack->Find("empty")).empty());
  EXPECT_EQ(pack->Find("other"), nullptr);
}

TEST_F(PackFileTest, TheSameInputsGiveTheSameBytes) {
  // Each call uses a fresh writer, so equality shows that nothing tied to a single run gets into
  // the file.
  EXPECT_EQ(Sample(), Sample());
}

// Sets the inflated length that the index declares for the entry `name`.
void DeclareOriginalLength(engine::Bytes& b, const std::string& name, std::uint64_t length) {
  // The index starts right behind the header, and its records vary in length with the name, so an
  // entry is reached only by walking over those before it.
  std::size_t at = PackFile::kHeaderLength;
  while (at + 2 < b.size()) {
    // Low byte first: the bytes 4, 0 announce the four characters of "text".
    const std::size_t name_length = b[at] | static_cast<std::size_t>(b[at + 1]) << 8;
    const std::string found(reinterpret_cast<const char*>(&b[at + 2]), name_length);
    const std::size_t record = at + 2 + name_length;  // method, offset, stored, original, crc
    if (found == name) {
      // The field sits behind method (1 byte), offset (8) and stored length (8), hence 17. It is
      // written low byte first, so 2 GiB becomes 00 00 00 80 followed by four zeros.
      for (int i = 0; i < 8; ++i) b[record + 17 + i] = static_cast<std::uint8_t>(length >> (8 * i));
      return;
    }
    // 29 is the fixed part: 1 + 8 + 8 + 8 for method and the three lengths and offsets, and 4 for
    // the CRC. For "text" the next record begins 2 + 4 + 29 = 35 bytes further on.
    at = record + 29;
  }
  // Ends only this helper, marking the test as failed; FAIL also requires the function to return
  // void.
  FAIL() << "no entry " << name;
}

// `apply` spoils a valid pack in place, so each case differs from a good file by one change.
struct Damage {
  const char* name;
  std::function<void(engine::Bytes&)> apply;
  const char* error;
};

class PackDamageTest : public PackFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PackDamageTest, IsRefusedWithTheFileNamed) {
  engine::Bytes bytes = Sample();
  GetParam().apply(bytes);
  const auto path = Write(bytes);
  try {
    const auto pack = PackFile::Open(path);
    // Reading stays inside the try, so damage may be reported on opening or only when an entry's
    // data is read.
    for (const auto& e : pack->entries()) pack->Read(e);
    FAIL() << "accepted";
  } catch (const PackError& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
  }
}

// The header keeps its version from byte 4 and the index length from byte 12, low byte first; the
// index starts at 16. Setting byte 14 to 0x7F therefore claims over 8 million bytes of index.
// FlippedStoredByte skips header and index and lands on the eleventh byte of "noise".
INSTANTIATE_TEST_SUITE_P(
    Damages, PackDamageTest,
    ::testing::Values(
        Damage{"BadMagic", [](engine::Bytes& b) { b[0] = 'X'; }, "bad magic"},
        Damage{"OtherVersion", [](engine::Bytes& b) { b[4] = 9; }, "format version 9"},
        Damage{"Truncated", [](engine::Bytes& b) { b.resize(b.size() - 100); }, "outside the file"},
        Damage{"IndexLongerThanFile", [](engine::Bytes& b) { b[14] = 0x7F; }, "index longer"},
        Damage{"HugeEntryCount", [](engine::Bytes& b) { b[11] = 0x7F; }, "index"},
        Damage{"FlippedCompressedByte", [](engine::Bytes& b) { b.back() ^= 1; }, "text"},
        // Entries lie in name order after the index: "empty" (no bytes), then "noise", stored.
        Damage{"FlippedStoredByte",
               [](engine::Bytes& b) { b[16 + (b[12] | b[13] << 8) + 10] ^= 1; },
               "CRC-32 mismatch for noise"},
        Damage{"Empty", [](engine::Bytes& b) { b.clear(); }, "bad magic"},
        // A few stored bytes cannot inflate to 2 GiB: refused before the buffer is allocated.
        Damage{
            "InflatedLengthBeyondItsBytes",
            [](engine::Bytes& b) { DeclareOriginalLength(b, "text", PackFile::kMaxEntryLength); },
            "data outside the file for text"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hearth::framework
