#include "host/util/color_utility.h"

#include <gtest/gtest.h>

#include <string>

namespace hearth {
namespace {

void ExpectColor(const engine::Color& c, int r, int g, int b, int a) {
  EXPECT_FLOAT_EQ(c.r, r / 255.0f);
  EXPECT_FLOAT_EQ(c.g, g / 255.0f);
  EXPECT_FLOAT_EQ(c.b, b / 255.0f);
  EXPECT_FLOAT_EQ(c.a, a / 255.0f);
}

TEST(ColorUtilityTest, HexToColorReadsPrefixedAndPlainTexts) {
  for (const char* hex : {"#0E0E7B", "0x0E0E7B", "0E0E7B", "0e0e7b", "#0x0E0E7B", "0E#0E7B"}) {
    SCOPED_TRACE(hex);
    ExpectColor(ColorUtility::HexToColor(hex), 14, 14, 123, 255);
  }
}

TEST(ColorUtilityTest, HexToColorTakesAlphaOnlyFromExactlyEightDigits) {
  ExpectColor(ColorUtility::HexToColor("#0E0E7B80"), 14, 14, 123, 128);
  ExpectColor(ColorUtility::HexToColor("0x0E0E7B00"), 14, 14, 123, 0);
  ExpectColor(ColorUtility::HexToColor("FFFFFFFF"), 255, 255, 255, 255);
  // Seven or nine digits: the extra ones are ignored and the colour is opaque.
  ExpectColor(ColorUtility::HexToColor("0E0E7B8"), 14, 14, 123, 255);
  ExpectColor(ColorUtility::HexToColor("0E0E7B80F"), 14, 14, 123, 255);
}

TEST(ColorUtilityTest, HexToColorRejectsTextsThatAreNotColoursAndQuotesThem) {
  for (const char* hex : {"", "#", "0x", "#0E0E7", "0x0x0x", "GG0000", "12G400", "#0E0E7Z",
                          "0E0E7B8G", "0X0E0E7B", " E0E7B", "0E 0E7B"}) {
    SCOPED_TRACE(hex);
    try {
      ColorUtility::HexToColor(hex);
      ADD_FAILURE() << "accepted";
    } catch (const HexColorError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + std::string(hex) + "\""), std::string::npos)
          << e.what();
    }
  }
}

TEST(ColorUtilityTest, HexColorErrorIsAnInvalidArgument) {
  EXPECT_THROW(ColorUtility::HexToColor("xyz"), std::invalid_argument);
}

}  // namespace
}  // namespace hearth
