#pragma once
// LocalizationData: the asset name of the UI dictionary and the reader of StringInfos lists in
// their XML record form.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "host/services/string_infos.h"

namespace hearth {

class LocalizationData {
 public:
  using StringInfosList = std::vector<std::shared_ptr<StringInfos>>;

  static std::string dictionaryPath;

  // The records of an "ArrayOfStringInfos" document, or where the text is not that form.
  static Result<StringInfosList> GetData(std::string_view xml);
};

}  // namespace hearth
