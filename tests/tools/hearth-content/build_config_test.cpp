/*
 * Parses a config text containing both kinds of comment and checks the values read and derived
 * from it.
 */
#include "hearth-content/build_config.h"

#include <gtest/gtest.h>

namespace hearth::tools {
namespace {

TEST(BuildConfigTest, CommentsMayMarkWhatTheValuesAreFor) {
  const BuildConfig c = BuildConfig::Parse(R"({
    // Development values only: never ship a game built with them.
    "headerName": "HEARTHDEV",
    "keyText": "hearth-dev-key16",  /* 16 characters: AES-128 */
    "platforms": ["and"],
    "appVersion": "1.0.0",
    "signingKeyFile": "keys/dev.key",
    "debug": true
  })",
                                           "demo.json", "/game");
  EXPECT_EQ(c.headerName, "HEARTHDEV");
  // The relative path is joined to the folder passed to Parse.
  EXPECT_EQ(c.signingKeyFile, std::filesystem::path("/game/keys/dev.key"));
  // Dots become underscores, and debug adds the suffix.
  EXPECT_EQ(c.VersionText(), "1_0_0_debug");
}

}  // namespace
}  // namespace hearth::tools
