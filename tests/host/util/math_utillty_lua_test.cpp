// MathUtillty from Lua.
#include <gtest/gtest.h>

#include "host/script_test.h"

namespace hearth {
namespace {

using testing::Snippet;

class MathUtilltyLuaTest : public testing::ScriptTest {};

TEST_F(MathUtilltyLuaTest, ByteCountsAndDirectionPoints) {
  Boot();
  // The sizes sit on both sides of each limit: 1024 still prints in bytes and 1025 is the first KB
  // value. The 5 GiB case needs more than 32 bits, so it also checks that large counts survive the
  // way from Lua.
  const Snippet cases[] = {
      {"MathUtillty.GetBytesTypeStr(0)", "0B"},
      {"MathUtillty.GetBytesTypeStr(1024)", "1024B"},
      {"MathUtillty.GetBytesTypeStr(1025)", "1KB"},
      {"MathUtillty.GetBytesTypeStr(1048576)", "1024KB"},
      {"MathUtillty.GetBytesTypeStr(1049600)", "1.0MB"},
      {"MathUtillty.GetBytesTypeStr(5 * 1024 * 1024 * 1024)", "5,120.0MB"},
      {"MathUtillty.GetDirectionPoint(Vector3(1, 2, 3), Vector3(0, 0, 0), 2)",
       "(1.00, 2.00, 5.00)"},
      {"MathUtillty.GetDirectionPoint(Vector3(0, 0, 0), Vector3(0, 90, 0), 3)",
       "(3.00, 0.00, 0.00)"},
  };
  for (const Snippet& c : cases) {
    // tostring turns vectors into text with two decimals, so one string comparison serves both
    // helpers.
    EXPECT_EQ(Eval<std::string>(std::string("return tostring(") + c.code + ")"), c.expected)
        << c.code;
  }
}

}  // namespace
}  // namespace hearth
