#pragma once
// The localization manager: the current language (from the device's language until set).
#include "framework/framework_component.h"
#include "framework/language.h"

namespace hearth::framework {

class LocalizationComponent final : public FrameworkComponent {
 public:
  explicit LocalizationComponent(engine::SceneObject& owner);
  std::string_view type_name() const override { return "LocalizationComponent"; }

  Language language() const { return language_; }
  void set_language(Language language) { language_ = language; }
  Language SystemLanguage() const { return system_language_; }

 private:
  Language system_language_;
  Language language_;
};

}  // namespace hearth::framework
