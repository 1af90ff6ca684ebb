/*
 * Starts the current language at the device's own, read from the engine's application, or at
 * English when its name is not recognised.
 */
#include "framework/localization_component.h"

namespace hearth::framework {

LocalizationComponent::LocalizationComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner),
      system_language_(
          LanguageFromName(owner.engine().application().systemLanguage()).value_or(Language::English)),
      language_(system_language_) {}

}  // namespace hearth::framework
