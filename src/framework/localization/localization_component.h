#pragma once
// The localization manager: the current language (from the device's language until set) and the
// dictionary of localized texts by key, filled from dictionary text through a helper (the host's
// parser) or from dictionary assets read through the resource manager.
//
// Texts with arguments use numbered placeholders: "{0}" is the first argument, "{1}" the second,
// and so on; "{{" and "}}" stand for literal braces. A placeholder without its argument, or a
// brace that is neither, makes the text malformed.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/framework_component.h"
#include "framework/localization/language.h"

namespace hearth::framework {

class LocalizationComponent final : public FrameworkComponent {
 public:
  // Turns the text of a dictionary into entries of the manager (AddRawString).
  class Helper {
   public:
    virtual ~Helper() = default;
    // True when the text was accepted.
    virtual bool ParseData(LocalizationComponent& manager, const std::string& text,
                           const std::any& userData) = 0;
    // Why the last ParseData failed (where the text is broken), or empty.
    virtual std::string LastError() const { return {}; }
  };

  using ReadDataSuccess =
      std::function<void(const std::string& assetName, float duration, const std::any& userData)>;
  using ReadDataFailure = std::function<void(
      const std::string& assetName, const std::string& errorMessage, const std::any& userData)>;

  // Prefixes of what GetString answers for an unknown key and for a malformed text.
  static constexpr std::string_view kNoKeyPrefix = "<NoKey>";
  static constexpr std::string_view kErrorPrefix = "<Error>";

  explicit LocalizationComponent(engine::SceneObject& owner);
  ~LocalizationComponent() override;
  std::string_view type_name() const override { return "LocalizationComponent"; }

  Language language() const { return language_; }
  void set_language(Language language) { language_ = language; }
  Language SystemLanguage() const { return system_language_; }

  // The dictionary ------------------------------------------------------------------------
  int DictionaryCount() const { return static_cast<int>(dictionary_.size()); }
  bool HasRawString(const std::string& key) const;
  // The stored text, or "<NoKey>" + key.
  std::string GetRawString(const std::string& key) const;
  // The stored text with its placeholders filled; "<NoKey>" + key for an unknown key, and
  // "<Error>" + key + "," + text when the text is malformed for these arguments.
  std::string GetString(const std::string& key, const std::vector<std::string>& args = {}) const;
  // False (nothing changed) when the key is already there.
  bool AddRawString(const std::string& key, const std::string& value);
  bool RemoveRawString(const std::string& key);
  void RemoveAllRawStrings() { dictionary_.clear(); }

  // Fills `pattern`'s placeholders; nullopt when the pattern is malformed for these arguments.
  static std::optional<std::string> Format(std::string_view pattern,
                                           const std::vector<std::string>& args);

  // Parsing and reading -----------------------------------------------------------------
  void SetHelper(std::shared_ptr<Helper> helper) { helper_ = std::move(helper); }
  Helper* helper() const { return helper_.get(); }
  // The helper's answer; false (logged) when no helper is set.
  bool ParseData(const std::string& text, const std::any& userData = {});
  // Loads the dictionary asset through the resource manager and parses it; the outcome comes on
  // a later frame (at once when there is no resource manager), and a failure without a failure
  // callback is logged.
  void ReadData(const std::string& assetName, ReadDataSuccess success = nullptr,
                ReadDataFailure failure = nullptr, std::any userData = {});

 private:
  void Fail(const ReadDataFailure& failure, const std::string& assetName, const std::string& error,
            const std::any& userData);

  Language system_language_;
  Language language_;
  std::map<std::string, std::string, std::less<>> dictionary_;
  std::shared_ptr<Helper> helper_;
  // Lets a read that completes after this manager is gone find out.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hearth::framework
