// ColorUtility from Lua: colours from hex texts, and the error a bad text raises.
#include <gtest/gtest.h>

#include "host/script_test.h"

namespace hearth {
namespace {

using testing::Snippet;

class ColorUtilityLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
  }
};

TEST_F(ColorUtilityLuaTest, HexTextsBecomeColours) {
  const Snippet cases[] = {
      {"#0E0E7B", "14,14,123,255"},  {"0x0E0E7B", "14,14,123,255"}, {"#0E0E7B80", "14,14,123,128"},
      {"ffffff", "255,255,255,255"}, {"#0E0E7B8", "14,14,123,255"},  // seven digits: no alpha
  };
  for (const Snippet& c : cases) {
    EXPECT_EQ(Eval<std::string>(std::string("local c = ColorUtility.HexToColor('") + c.code +
                                "') local function b(v) return math.floor(v * 255 + 0.5) end "
                                "return table.concat({b(c.r), b(c.g), b(c.b), b(c.a)}, ',')"),
              c.expected)
        << c.code;
  }
}

TEST_F(ColorUtilityLuaTest, ABadTextRaisesALuaErrorQuotingIt) {
  const Snippet cases[] = {
      {"#12345", "test:1: hex colour needs at least six digits: \"#12345\""},
      {"#12G456", "test:1: hex colour has a pair that is not hexadecimal: \"#12G456\""},
  };
  for (const Snippet& c : cases) {
    EXPECT_EQ(ErrorOf(std::string("ColorUtility.HexToColor('") + c.code + "')"), c.expected);
  }
  EXPECT_EQ(Eval<std::string>("local ok, e = pcall(ColorUtility.HexToColor, 'zz') return e"),
            "hex colour needs at least six digits: \"zz\"");
}

}  // namespace
}  // namespace hearth
