// Templates of the simulated SDK's answers: placeholders filled from the call's arguments,
// doubled braces, and the malformed forms a script file is rejected for.
#include "native/answer_template.h"

#include <gtest/gtest.h>

namespace hearth::native {
namespace {

struct Filled {
  const char* text;
  std::vector<std::string> args;
  std::string expected;
};

TEST(AnswerTemplateTest, PlaceholdersTakeTheArgumentsTheyName) {
  const Filled cases[] = {
      {"success", {"a"}, "success"},
      {"{0}", {"SDK_InitCallBack"}, "SDK_InitCallBack"},
      {"{1}", {"SDK", "SDK_InitCallBack"}, "SDK_InitCallBack"},
      {"ret,{1},nickname,{0}", {"Ann", "1"}, "ret,1,nickname,Ann"},
      {"{0}{0}", {"ab"}, "abab"},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
      {"past the end:{3}.", {"a"}, "past the end:."},
      {"{{0}} is {0}", {"x"}, "{0} is x"},
      {"", {"a"}, ""},
      {"中文{0}", {"参数"}, "中文参数"},
  };
  for (const Filled& c : cases) {
    EXPECT_EQ(AnswerTemplate::Parse(c.text).Fill(c.args), c.expected) << c.text;
  }
}

TEST(AnswerTemplateTest, ALiteralKeepsItsBraces) {
  EXPECT_EQ(AnswerTemplate::Literal("ret,luahead,{0}}").Fill({"no"}), "ret,luahead,{0}}");
}

TEST(AnswerTemplateTest, MalformedPlaceholdersAreRejectedWithTheirOffset) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc{0", "not closed at offset 3"},
      {"{}", "not an argument index at offset 0"},
      {"x{a}", "not an argument index at offset 1"},
      {"{-1}", "not an argument index at offset 0"},
      {"{100}", "past 99 at offset 0"},
      {"a}b", "a lone '}' (write '}}') at offset 1"},
  };
  for (const auto& [text, message] : cases) {
    try {
      AnswerTemplate::Parse(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const AnswerTemplateError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace hearth::native
