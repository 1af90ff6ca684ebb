#include "host/services/localization_data.h"

#include "host/services/xml_utility.h"

namespace hearth {

std::string LocalizationData::dictionaryPath =
    "Assets/Game/BuildResources/Localization/UIdictionary.xml";

Result<LocalizationData::StringInfosList> LocalizationData::GetData(std::string_view xml) {
  return XMLUtility::UnSerialize<StringInfosList>(xml);
}

}  // namespace hearth
