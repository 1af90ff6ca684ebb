/*
 * Checks that names and Language values convert both ways: the values AllLanguages lists survive
 * the round trip, an unknown name gives nullopt, and a value outside the enum is named by its
 * number.
 */
#include "framework/localization/language.h"

#include <gtest/gtest.h>

#include <string>

namespace hearth::framework {
namespace {

TEST(LanguageTest, EveryLanguageNameRoundTrips) {
  ASSERT_FALSE(AllLanguages().empty());
  EXPECT_EQ(AllLanguages().front(), Language::Unspecified);
  for (Language language : AllLanguages()) {
    const std::string name = LanguageName(language);
    EXPECT_EQ(LanguageFromName(name), language) << name;
  }
  EXPECT_EQ(LanguageName(Language::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(LanguageFromName("Klingon"), std::nullopt);
  EXPECT_EQ(LanguageName(static_cast<Language>(999)), "999");
}

}  // namespace
}  // namespace hearth::framework
