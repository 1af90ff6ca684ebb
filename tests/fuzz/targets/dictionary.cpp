// The dictionary XML, read by the host's parser into the localization manager of a booted
// framework (the language chosen from the settings, the English fallback), and the placeholder
// format its texts use.
#include "framework/core/setting_component.h"
#include "framework/localization/localization_component.h"
#include "fuzz_target.h"
#include "fuzz_world.h"
#include "host/services/localization_helper.h"

HEARTH_FUZZ_TARGET(dictionary) {
  using hearth::framework::GetComponent;
  using hearth::framework::LocalizationComponent;
  hearth::engine::Engine& world = hearth::fuzz::HostWorld();
  auto* manager = GetComponent<LocalizationComponent>(world);
  auto* settings = GetComponent<hearth::framework::SettingComponent>(world);
  if (manager == nullptr || settings == nullptr) hearth::fuzz::Fault("the managers are missing");
  // Every input starts from the same state: no stored language, an empty dictionary.
  settings->RemoveSetting("Language");
  manager->RemoveAllRawStrings();

  const std::string text(hearth::fuzz::Text(input));
  hearth::LocalizationHelper helper;
  if (!helper.ParseData(*manager, text, {}) && helper.LastError().empty()) {
    hearth::fuzz::Fault("a refused dictionary without a reason");
  }
  LocalizationComponent::Format(text, {"first", "second"});
  manager->RemoveAllRawStrings();
}
