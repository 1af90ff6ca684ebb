#include "host/services/localization_data.h"

#include "host/services/xml_utility.h"

namespace hearth {

std::string LocalizationData::dictionaryPath =
    "Assets/Game/BuildResources/Localization/UIdictionary.xml";

bool LocalizationData::GetData(std::string_view xml, StringInfosList& result, std::string& error) {
  return XMLUtility::UnSerialize(xml, result, error);
}

}  // namespace hearth
