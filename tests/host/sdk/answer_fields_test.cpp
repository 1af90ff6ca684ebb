// The answer format of the native SDK: comma fields without escaping, and the key lookup rule
// (the element right after the first element equal to the key, values included).
#include "host/sdk/answer_fields.h"

#include <gtest/gtest.h>

namespace hearth {
namespace {

struct Lookup {
  const char* answer;
  const char* key;
  std::optional<std::string> value;
};

TEST(AnswerFieldsTest, AKeysValueIsTheElementAfterItsFirstOccurrence) {
  const Lookup cases[] = {
      {"ret,1,nickname,Ann", "nickname", "Ann"},
      {"ret,1,nickname,Ann", "ret", "1"},
      {"ret,appid", "appid", std::nullopt},         // the key is the last element
      {"ret,channel,a", "uniqueid", std::nullopt},  // absent
      {"ret,channel,,uniqueid,u1", "channel", ""},  // present but empty
      {"ret,channel,,uniqueid,u1", "uniqueid", "u1"},
      {"ret,a,channel,b,channel,c", "channel", "b"},  // the first occurrence
      {"x,ret,ret,5", "ret", "ret"},                  // a value is an element too
      {"ret,nickname,ret,1", "ret", "nickname"},
      {"", "ret", std::nullopt},
      {"ret,1,nickname,张三", "nickname", "张三"},
  };
  for (const Lookup& c : cases) {
    EXPECT_EQ(AnswerFields(c.answer).Value(c.key), c.value) << c.answer << " / " << c.key;
  }
}

TEST(AnswerFieldsTest, FieldsSplitAtEveryComma) {
  const AnswerFields empty("");
  EXPECT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty.First(), "");
  const AnswerFields fields("http://x/main.obb,folder/,main.obb,");
  EXPECT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields.First(), "http://x/main.obb");
  EXPECT_EQ(fields.Field(2), "main.obb");
  EXPECT_EQ(fields.Field(3), "");
  EXPECT_EQ(fields.Field(4), std::nullopt);
}

TEST(AnswerFieldsTest, IntegersAreDecimalWithinThirtyTwoBits) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"1", 1},
      {"0", 0},
      {"-3", -3},
      {"+7", 7},
      {" 12 ", 12},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"1.0", std::nullopt},
      {"0x1", std::nullopt},
      {"one", std::nullopt},
      {"1 2", std::nullopt},
      {"+", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(AnswerFields::ParseInt(text), value) << text;
}

}  // namespace
}  // namespace hearth
