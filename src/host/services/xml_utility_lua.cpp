#include <stdexcept>
#include <string>

#include "host/services/localization_data.h"
#include "host/services/services_lua.h"
#include "host/services/xml_utility.h"
#include "lua/class.h"

namespace hearth {

namespace {
using List = LocalizationData::StringInfosList;

List UnSerialize(const std::string& xml) {
  Result<List> result = XMLUtility::UnSerialize<List>(xml);
  if (!result) throw std::runtime_error(result.error());
  return std::move(*result);
}
}  // namespace

void RegisterXMLUtilityScript(lua::State& state, engine::Engine&) {
  lua::Class<XMLUtility>(state, "XMLUtility",
                         "The XML object serializer, for the record types scripts know")
      .Static(
          "Serialize", [](const List& list) { return XMLUtility::Serialize(list); },
          {"arrayOfStringInfos"}, "its \"ArrayOfStringInfos\" XML text")
      .Static("UnSerialize", &UnSerialize, {"xml"},
              "the array of StringInfos; an error saying where when the text is not that form");
}

}  // namespace hearth
