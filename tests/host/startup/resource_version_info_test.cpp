// The version file's reader: the nine members by name, defaults for absent members, other
// members skipped, and every malformed text refused with a message naming the file and member.
#include "host/startup/resource_version_info.h"

#include <gtest/gtest.h>

namespace hearth {
namespace {

// Feeds JSON text straight to ResourceVersionInfo::Parse and checks the record it returns or the
// error it throws. Nothing is fetched: the source string only has to reappear at the front of the
// error messages. Two tests cover accepted texts, one full and one nearly empty, and a table of
// Refusal rows drives the rejected ones through a single test body.
constexpr const char* kSource = "http://cdn.invalid/GameResourceVersion_and_1_4_2.cfg";

TEST(ResourceVersionInfoTest, ReadsTheNineMembersAndSkipsOthers) {
  const ResourceVersionInfo info = ResourceVersionInfo::Parse(R"({
    "LatestGameVersion": "1.5.0", "InternalResourceVersion": 57, "VersionListLength": 1200,
    "VersionListHashCode": -1932, "VersionListZipLength": 700, "VersionListZipHashCode": 44,
    "UpdateUrl": "http://cdn.invalid/game", "AppUpdateUrl": "http://store.invalid/{0}",
    "ForceUpdateApp": true, "Comment": {"any": "thing"}})",
                                                              kSource);
  EXPECT_EQ(info.LatestGameVersion, "1.5.0");
  EXPECT_EQ(info.InternalResourceVersion, 57);
  EXPECT_EQ(info.VersionListLength, 1200);
  // The hash codes are signed, so a negative value has to survive the reading.
  EXPECT_EQ(info.VersionListHashCode, -1932);
  EXPECT_EQ(info.VersionListZipLength, 700);
  EXPECT_EQ(info.VersionListZipHashCode, 44);
  EXPECT_EQ(info.UpdateUrl, "http://cdn.invalid/game");
  // The {0} placeholder comes back unfilled; parsing leaves it as it stands.
  EXPECT_EQ(info.AppUpdateUrl, "http://store.invalid/{0}");
  EXPECT_TRUE(info.ForceUpdateApp);
}

TEST(ResourceVersionInfoTest, AbsentMembersKeepTheirDefaults) {
  const ResourceVersionInfo info =
      ResourceVersionInfo::Parse(R"({"InternalResourceVersion": 3})", kSource);
  EXPECT_EQ(info.InternalResourceVersion, 3);
  EXPECT_EQ(info.VersionListLength, 0);
  EXPECT_EQ(info.UpdateUrl, "");
  EXPECT_EQ(info.AppUpdateUrl, "");
  EXPECT_FALSE(info.ForceUpdateApp);
}

// One rejected text and the start of the message it must produce; name becomes the suffix of the
// test's name.
struct Refusal {
  const char* name;
  const char* json;
  const char* message;  // after the source
};

class ResourceVersionInfoRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(ResourceVersionInfoRefusalTest, IsRefusedNamingTheFileAndTheMember) {
  try {
    ResourceVersionInfo::Parse(GetParam().json, kSource);
    // Reached only if Parse returns normally. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "accepted";
  } catch (const VersionFileError& e) {
    // Position 0 pins the source and message to the start of what(), while text after them, such
    // as a parser's detail, is allowed.
    EXPECT_EQ(std::string(e.what()).find(std::string(kSource) + ": " + GetParam().message), 0u)
        << e.what();
  }
}

// The rows show that values are not converted: "57" is not read as 57, nor 1.5 cut to 1.
// 4294967296 is 2^32, which would become 0 if cut to 32 bits. A null AppUpdateUrl is refused,
// although an absent one gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Texts, ResourceVersionInfoRefusalTest,
    ::testing::Values(Refusal{"NotJson", "<html>not found</html>", "not valid JSON"},
                      Refusal{"Truncated", R"({"InternalResourceVersion": 5)", "not valid JSON"},
                      Refusal{"Empty", "", "not valid JSON"},
                      Refusal{"AnArray", "[1, 2]", "the version file must hold one JSON object"},
                      Refusal{"VersionAsText", R"({"InternalResourceVersion": "57"})",
                              "member 'InternalResourceVersion' must be a 32-bit integer"},
                      Refusal{"LengthTooLarge", R"({"VersionListLength": 4294967296})",
                              "member 'VersionListLength' must be a 32-bit integer"},
                      Refusal{"HashAsFraction", R"({"VersionListZipHashCode": 1.5})",
                              "member 'VersionListZipHashCode' must be a 32-bit integer"},
                      Refusal{"UrlAsNumber", R"({"UpdateUrl": 7})",
                              "member 'UpdateUrl' must be a string"},
                      Refusal{"AppUrlAsNull", R"({"AppUpdateUrl": null})",
                              "member 'AppUpdateUrl' must be a string"},
                      Refusal{"ForceAsText", R"({"ForceUpdateApp": "true"})",
                              "member 'ForceUpdateApp' must be true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hearth
