#include "framework/localization/language.h"

#include <array>
#include <utility>

namespace hearth::framework {

namespace {
constexpr std::array<std::pair<Language, std::string_view>, 17> kNames{{
    {Language::Unspecified, "Unspecified"},
    {Language::English, "English"},
    {Language::ChineseSimplified, "ChineseSimplified"},
    {Language::ChineseTraditional, "ChineseTraditional"},
    {Language::Japanese, "Japanese"},
    {Language::Korean, "Korean"},
    {Language::French, "French"},
    {Language::German, "German"},
    {Language::Spanish, "Spanish"},
    {Language::Portuguese, "Portuguese"},
    {Language::Russian, "Russian"},
    {Language::Italian, "Italian"},
    {Language::Thai, "Thai"},
    {Language::Vietnamese, "Vietnamese"},
    {Language::Indonesian, "Indonesian"},
    {Language::Arabic, "Arabic"},
    {Language::Turkish, "Turkish"},
}};
}  // namespace

std::string LanguageName(Language language) {
  for (const auto& [l, name] : kNames) {
    if (l == language) return std::string(name);
  }
  return std::to_string(static_cast<int>(language));
}

std::optional<Language> LanguageFromName(std::string_view name) {
  for (const auto& [l, n] : kNames) {
    if (n == name) return l;
  }
  return std::nullopt;
}

const std::vector<Language>& AllLanguages() {
  static const std::vector<Language> all = [] {
    std::vector<Language> v;
    for (const auto& [l, n] : kNames) v.push_back(l);
    return v;
  }();
  return all;
}

}  // namespace hearth::framework
