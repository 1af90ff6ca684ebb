#pragma once
// LocalizationHelper: the host's parser of dictionary text for the localization manager. A
// dictionary file carries a "Dictionary" block per language; the block of the language stored
// in the settings under "Language" is loaded, else the last English block (and the setting
// becomes English). Keeps only the text of its last failure.
#include <any>
#include <pugixml.hpp>
#include <string>

#include "framework/localization/localization_component.h"

namespace hearth {

class LocalizationHelper final : public framework::LocalizationComponent::Helper {
 public:
  // True when the text was accepted; false for text that is not XML, no "Dictionaries" element,
  // a "Dictionary" without "Language", or an entry the manager refused in the chosen block.
  bool ParseData(framework::LocalizationComponent& manager, const std::string& text,
                 const std::any& userData) override;
  std::string LastError() const override { return last_error_; }

  // Adds the "String" entries of one "Dictionary" element; false when its language is not
  // `currentLanguage` or the manager refuses an entry (the entries before it stay).
  static bool ParseXmlNode(framework::LocalizationComponent& manager, const pugi::xml_node& node,
                           const std::string& currentLanguage);

  // The language name stored under "Language" (the manager's language is stored when none is);
  // the manager's language when there is no settings component.
  static std::string ChosenLanguage(framework::LocalizationComponent& manager);
  static void StoreLanguage(framework::LocalizationComponent& manager,
                            framework::Language language);

 private:
  bool Fail(std::string error);
  // The chosen language's first block and the last English block (either may be empty).
  struct Blocks {
    pugi::xml_node chosen;
    pugi::xml_node english;
  };
  // False when a "Dictionary" has no "Language".
  bool FindBlocks(const pugi::xml_node& root, const std::string& language, Blocks& blocks);

  std::string last_error_;
};

}  // namespace hearth
