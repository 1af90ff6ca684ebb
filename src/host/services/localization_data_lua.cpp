#include <stdexcept>
#include <string>

#include "host/services/localization_data.h"
#include "host/services/services_lua.h"
#include "lua/class.h"

namespace hearth {

namespace {
LocalizationData::StringInfosList GetData(const std::string& xml) {
  Result<LocalizationData::StringInfosList> result = LocalizationData::GetData(xml);
  if (!result) throw std::runtime_error(result.error());
  return std::move(*result);
}
}  // namespace

void RegisterLocalizationDataScript(lua::State& state, engine::Engine&) {
  lua::Class<LocalizationData>(state, "LocalizationData",
                               "The UI dictionary's asset name and the StringInfos reader")
      .ReadOnlyStaticField("dictionaryPath", &LocalizationData::dictionaryPath,
                           "asset name of the UI dictionary")
      .Static("GetData", &GetData, {"xml"},
              "array of StringInfos from an \"ArrayOfStringInfos\" document; an error saying where "
              "when the text is not that form");
}

}  // namespace hearth
