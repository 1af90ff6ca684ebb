#pragma once
// The languages the framework knows, with the names under which they are stored and shown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hearth::framework {

enum class Language {
  Unspecified = 0,
  English,
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  Korean,
  French,
  German,
  Spanish,
  Portuguese,
  Russian,
  Italian,
  Thai,
  Vietnamese,
  Indonesian,
  Arabic,
  Turkish,
};

std::string LanguageName(Language language);
std::optional<Language> LanguageFromName(std::string_view name);
const std::vector<Language>& AllLanguages();

}  // namespace hearth::framework
