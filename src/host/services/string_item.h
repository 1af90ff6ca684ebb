#pragma once
// StringItem: one localized text of a StringInfos record, in the XML record form.
#include <string>
#include <string_view>

#include "host/services/xml_utility.h"

namespace hearth {

struct StringItem {
  std::string ID;
  std::string text;
};

template <>
struct XmlRecord<StringItem> {
  static constexpr std::string_view kName = "StringItem";
  static void Fields(auto&& field, auto& record) {
    field("ID", record.ID);
    field("text", record.text);
  }
};

}  // namespace hearth
