// The text each kind of call argument becomes, and the none that has no text.
#include "host/sdk/sdk_call_argument.h"

#include <gtest/gtest.h>

namespace hearth {
namespace {

TEST(SdkCallArgumentTest, EveryValueBecomesItsText) {
  const std::pair<SdkCallArgument, std::string> cases[] = {
      {"SDK_ShareCallBack", "SDK_ShareCallBack"},
      {std::string("/p"), "/p"},
      {1, "1"},
      {-42, "-42"},
      {std::int64_t{9007199254740993}, "9007199254740993"},
      {1.5, "1.5"},
      {2.0, "2"},
      {0.1, "0.1"},
      {true, "true"},
      {false, "false"},
      {"", ""},
  };
  for (const auto& [argument, text] : cases) EXPECT_EQ(argument.Text(), text);
}

TEST(SdkCallArgumentTest, NoneHasNoText) {
  EXPECT_TRUE(SdkCallArgument().IsNone());
  EXPECT_TRUE(SdkCallArgument(nullptr).IsNone());
  EXPECT_THROW(SdkCallArgument().Text(), SdkCallError);
}

}  // namespace
}  // namespace hearth
