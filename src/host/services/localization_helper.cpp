#include "host/services/localization_helper.h"

#include <optional>

#include "framework/core/setting_component.h"
#include "host/services/xml_utility.h"

namespace hearth {

namespace {
using framework::Language;
using framework::LocalizationComponent;

constexpr const char* kRootName = "Dictionaries";
constexpr const char* kBlockName = "Dictionary";
constexpr const char* kEntryName = "String";
constexpr const char* kLanguageAttribute = "Language";
constexpr const char* kKeyAttribute = "Key";
constexpr const char* kValueAttribute = "Value";
constexpr const char* kLanguageSetting = "Language";

framework::SettingComponent* Settings(LocalizationComponent& manager) {
  return framework::GetComponent<framework::SettingComponent>(manager.engine());
}
}  // namespace

bool LocalizationHelper::ParseData(LocalizationComponent& manager, const std::string& text,
                                   const std::any&) {
  last_error_.clear();
  const std::string language = ChosenLanguage(manager);
  pugi::xml_document document;
  if (Result<> loaded = XMLUtility::Load(text, document); !loaded) {
    return Fail(std::move(loaded.error()));
  }
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != kRootName)
    return Fail("dictionary text has no 'Dictionaries' document element");
  Blocks blocks;
  if (!FindBlocks(root, language, blocks))
    return Fail("a 'Dictionary' element has no 'Language' attribute");
  if (blocks.chosen) {
    return ParseXmlNode(manager, blocks.chosen, language) ||
           Fail(fmt::format("the manager refused an entry of the block '{}'", language));
  }
  if (blocks.english) {
    StoreLanguage(manager, Language::English);
    // A refused entry of the fallback block does not fail the parse.
    ParseXmlNode(manager, blocks.english, ChosenLanguage(manager));
  }
  return true;
}

bool LocalizationHelper::FindBlocks(const pugi::xml_node& root, const std::string& language,
                                    Blocks& blocks) {
  const std::string english = framework::LanguageName(Language::English);
  for (pugi::xml_node node : root.children(kBlockName)) {
    const pugi::xml_attribute attribute = node.attribute(kLanguageAttribute);
    if (!attribute) return false;
    if (language == attribute.value()) {
      blocks.chosen = node;
      return true;
    }
    if (english == attribute.value()) blocks.english = node;
  }
  return true;
}

bool LocalizationHelper::ParseXmlNode(LocalizationComponent& manager, const pugi::xml_node& node,
                                      const std::string& currentLanguage) {
  if (currentLanguage != node.attribute(kLanguageAttribute).value()) return false;
  for (pugi::xml_node entry : node.children(kEntryName)) {
    if (!manager.AddRawString(entry.attribute(kKeyAttribute).value(),
                              entry.attribute(kValueAttribute).value())) {
      return false;
    }
  }
  return true;
}

std::string LocalizationHelper::ChosenLanguage(LocalizationComponent& manager) {
  framework::SettingComponent* settings = Settings(manager);
  const std::string current = framework::LanguageName(manager.language());
  if (settings == nullptr) return current;
  if (!settings->HasSetting(kLanguageSetting)) StoreLanguage(manager, manager.language());
  // An unreadable entry falls back quietly to the manager's language.
  const std::optional<std::string> stored = settings->store().TryGetString(kLanguageSetting);
  if (!stored || !framework::LanguageFromName(*stored)) return current;
  return *stored;
}

void LocalizationHelper::StoreLanguage(LocalizationComponent& manager, Language language) {
  if (framework::SettingComponent* settings = Settings(manager)) {
    settings->SetString(kLanguageSetting, framework::LanguageName(language));
  }
}

bool LocalizationHelper::Fail(std::string error) {
  last_error_ = std::move(error);
  return false;
}

}  // namespace hearth
