/*
 * Checks how scripts turn layer names into numbers and bit masks, including unknown names, empty
 * calls and the highest layer.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformLayerMaskTest = PlatformTest;

TEST_F(LuaPlatformLayerMaskTest, NamesAndMasks) {
  engine().layers().Define(31, "Top");
  // A layer's bit is 1 shifted by its number: Default, Water and UI are 0, 4 and 5, so their mask
  // is 1 + 16 + 32 = 49. Bit 31 makes a signed 32-bit value negative, hence the result for 'Top',
  // defined just above.
  static constexpr Case kCases[] = {
      {"NameToLayer", "return LayerMask.NameToLayer('UI')", "5"},
      {"unknown layer", "return LayerMask.NameToLayer('Nothing')", "-1"},
      {"LayerToName", "return LayerMask.LayerToName(4)", "Water"},
      {"unnamed layer", "return LayerMask.LayerToName(20) == ''", "true"},
      {"one name", "return LayerMask.GetMask('Default')", "1"},
      {"several names", "return LayerMask.GetMask('Default', 'Water', 'UI')", "49"},
      {"unknown names add nothing", "return LayerMask.GetMask('UI', 'Nothing')", "32"},
      {"no names", "return LayerMask.GetMask()", "0"},
      {"the last layer is the sign bit", "return LayerMask.GetMask('Top')", "-2147483648"},
  };
  ExpectCases(kCases);
  // The bad argument is counted by its place in the call, here the second.
  EXPECT_THAT(ErrorOf("LayerMask.GetMask('UI', {})"),
              ::testing::HasSubstr("bad argument #2 to 'GetMask' (string expected, got table)"));
}

}  // namespace
}  // namespace hearth::lua::platform::testing
