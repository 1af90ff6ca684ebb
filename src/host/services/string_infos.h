#pragma once
// StringInfos: a key with its list of StringItem texts, in the XML record form.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/services/string_item.h"
#include "host/services/xml_utility.h"

namespace hearth {

struct StringInfos {
  std::string key;
  // Shared so that scripts reading an item can change it in place.
  std::vector<std::shared_ptr<StringItem>> value;
};

template <>
struct XmlRecord<StringInfos> {
  static constexpr std::string_view kName = "StringInfos";
  static void Fields(auto&& field, auto& record) {
    field("key", record.key);
    field("value", record.value);
  }
};

}  // namespace hearth
