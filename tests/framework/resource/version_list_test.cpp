// The version list's envelope and body: signed lists read back, malformed bodies are refused with
// the field named, and nothing in an envelope is parsed before its signature holds.
#include "framework/resource/version_list.h"

#include <gtest/gtest.h>

namespace hearth::framework {
namespace {

// Builds a one-pack list, signs it with a key pair generated on the spot and expects verification
// to hand back the same fields. The envelope test then damages the signed bytes one at a time. The
// parameterised tests go around the envelope: they pass unsigned JSON straight to the body parser
// and look in the error text for both the faulty field and the source name.
VersionList Sample() {
  VersionList list;
  list.internal_resource_version = 12;
  list.game_version = "1.4.2";
  VersionList::Pack pack;
  pack.name = "Lua.ui";
  pack.length = 10;
  pack.compressed_length = 8;
  pack.sha256 = std::string(64, 'a');
  pack.assets = {"Assets/Game/BuildResources/Lua/ui/a.bytes"};
  list.packs.push_back(pack);
  return list;
}

TEST(VersionListTest, ASignedListVerifiesAndReadsBack) {
  const Ed25519::KeyPair key = Ed25519::Generate();
  const engine::Bytes envelope = Sample().Sign(key.private_pem);
  const VersionList list =
      VersionList::Verify(envelope, *Ed25519::ParsePublicKey(key.public_hex), "list");
  EXPECT_EQ(list.internal_resource_version, 12);
  EXPECT_EQ(list.game_version, "1.4.2");
  ASSERT_EQ(list.packs.size(), 1u);
  EXPECT_EQ(list.packs[0].path(), "packs/Lua.ui." + std::string(64, 'a') + ".pack");
  // PackOf returns a pointer into the list's own packs, which is why the address is compared; it
  // is valid only as long as the list is.
  EXPECT_EQ(list.PackOf("Assets/Game/BuildResources/Lua/ui/a.bytes"), &list.packs[0]);
  EXPECT_EQ(list.PackOf("other"), nullptr);
}

TEST(VersionListTest, EveryFlippedByteOfTheEnvelopeIsCaught) {
  const Ed25519::KeyPair key = Ed25519::Generate();
  const auto public_key = *Ed25519::ParsePublicKey(key.public_hex);
  const engine::Bytes envelope = Sample().Sign(key.private_pem);
  for (std::size_t i = 0; i < envelope.size(); ++i) {
    // Each round starts from a fresh copy, so exactly one byte differs from what was signed. XOR
    // with 1 flips the lowest bit, which changes the byte whatever its value.
    engine::Bytes bad = envelope;
    bad[i] ^= 0x01;
    EXPECT_THROW(VersionList::Verify(bad, public_key, "list"), VersionListError) << "byte " << i;
  }
}

// The name becomes the test's suffix, so it must be unique and use only characters gtest accepts;
// error is a piece of the message, not the whole of it.
struct BadBody {
  const char* name;
  const char* json;
  const char* error;
};

class VersionListBodyTest : public ::testing::TestWithParam<BadBody> {};

TEST_P(VersionListBodyTest, IsRefusedNamingTheField) {
  try {
    VersionList::FromJson(GetParam().json, "list.json");
    // Without this an accepted body would pass unnoticed, since the checks sit in the handler.
    // FAIL returns from the test.
    FAIL() << "accepted";
  } catch (const VersionListError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("list.json"), std::string::npos) << e.what();
  }
}

const std::string kHash(64, 'b');
// Relies on adjacent string literals being joined, so fields must be a literal and not a
// std::string. Two packs need their comma inside the literal, as in AssetTwice.
#define PACK(fields) \
  R"({"format":1,"internalResourceVersion":1,"gameVersion":"1","packs":[)" fields "]}"

// In NameWithLineBreak the raw literal keeps the backslash and the n; the line break appears only
// once the JSON is parsed.
INSTANTIATE_TEST_SUITE_P(
    Bodies, VersionListBodyTest,
    ::testing::Values(
        BadBody{"NotJson", "{", "not valid JSON"},
        BadBody{"OtherFormat", R"({"format":2})", "format 2"},
        BadBody{"VersionNotInt",
                R"({"format":1,"internalResourceVersion":"7","gameVersion":"1","packs":[]})",
                "$.internalResourceVersion"},
        BadBody{
            "PathInPackName",
            PACK(
                R"({"name":"../x","length":1,"compressedLength":1,"sha256":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb","assets":[]})"),
            "$.packs[0].name"},
        BadBody{"ShortHash",
                PACK(R"({"name":"a","length":1,"compressedLength":1,"sha256":"ab","assets":[]})"),
                "$.packs[0].sha256"},
        BadBody{
            "NegativeLength",
            PACK(
                R"({"name":"a","length":-1,"compressedLength":1,"sha256":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb","assets":[]})"),
            "$.packs[0].length"},
        BadBody{
            "NameWithLineBreak",
            PACK(
                R"({"name":"a","length":1,"compressedLength":1,"sha256":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb","assets":["a\nb"]})"),
            "$.packs[0].assets[0]"},
        BadBody{
            "AssetTwice",
            PACK(
                R"({"name":"a","length":1,"compressedLength":1,"sha256":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb","assets":["x"]},)"
                R"({"name":"b","length":1,"compressedLength":1,"sha256":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb","assets":["x"]})"),
            "asset listed twice: x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hearth::framework
