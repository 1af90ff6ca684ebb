#pragma once
// LocalizationData: the asset name of the UI dictionary and the reader of StringInfos lists in
// their XML record form.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/services/string_infos.h"

namespace hearth {

class LocalizationData {
 public:
  using StringInfosList = std::vector<std::shared_ptr<StringInfos>>;

  static std::string dictionaryPath;

  // The records of an "ArrayOfStringInfos" document; false with `error` saying where when the
  // text is not that form.
  static bool GetData(std::string_view xml, StringInfosList& result, std::string& error);
};

}  // namespace hearth
