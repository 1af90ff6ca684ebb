#include <any>
#include <memory>
#include <string>

#include "host/services/localization_helper.h"
#include "host/services/services_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterLocalizationHelperScript(lua::State& state, engine::Engine&) {
  using H = LocalizationHelper;
  lua::Class<H>(state, "LocalizationHelper", "The host's parser of dictionary text")
      .Constructor<>()
      .Method(
          "ParseData",
          [](H& helper, framework::LocalizationComponent& manager, const std::string& text,
             std::any userData) { return helper.ParseData(manager, text, userData); },
          {"manager", "text", "userData"},
          "adds the chosen language's block (or English's); false when the text is refused")
      .Property("LastError", &H::LastError, "why the last ParseData failed, or empty");
}

}  // namespace hearth
