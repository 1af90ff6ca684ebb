/*
 * Makes the framework's current language and the device's language readable from scripts, with the
 * current one also writable. The values travel as an enumeration that is registered together with
 * the class. The dictionary operations join the same script class from the localization manager's
 * own registration.
 */
#include "framework/localization/language.h"
#include "framework/localization/localization_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using framework::Language;

// The names are paired with the enumerators by hand, so a language added to the framework stays
// nameless in scripts until it gets a row here.
void RegisterLanguage(State& state) {
  using L = Language;
  Enum<Language>(state, "Language",
                 {{"Unspecified", L::Unspecified},
                  {"English", L::English},
                  {"ChineseSimplified", L::ChineseSimplified},
                  {"ChineseTraditional", L::ChineseTraditional},
                  {"Japanese", L::Japanese},
                  {"Korean", L::Korean},
                  {"French", L::French},
                  {"German", L::German},
                  {"Spanish", L::Spanish},
                  {"Portuguese", L::Portuguese},
                  {"Russian", L::Russian},
                  {"Italian", L::Italian},
                  {"Thai", L::Thai},
                  {"Vietnamese", L::Vietnamese},
                  {"Indonesian", L::Indonesian},
                  {"Arabic", L::Arabic},
                  {"Turkish", L::Turkish}},
                 "The languages the framework knows");
}
}  // namespace

void RegisterLocalizationComponent(State& state, engine::Engine&) {
  using framework::LocalizationComponent;
  // Both properties of the class below exchange Language values, so the enumeration is registered
  // ahead of it.
  RegisterLanguage(state);
  // Language has a getter and a setter, while SystemLanguage is given a getter alone and so stays
  // read-only.
  Class<LocalizationComponent>(state, "LocalizationComponent",
                               "The localization manager: the current language")
      .Base<framework::FrameworkComponent>()
      .Property("Language", &LocalizationComponent::language, &LocalizationComponent::set_language,
                "the current Language")
      .Property("SystemLanguage", &LocalizationComponent::SystemLanguage, "the device's Language");
}

}  // namespace hearth::lua::platform
