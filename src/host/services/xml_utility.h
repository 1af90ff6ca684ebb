#pragma once
// XMLUtility: the generic XML object serializer. A record type takes part by specializing
// XmlRecord<T> with its element name and its fields; every field becomes a child element of its
// own name (strings as text, records and arrays nested), an array of E is an element
// "ArrayOf<E's name>" holding one element per item, named after the item's type.
//
//   template <> struct XmlRecord<StringItem> {
//     static constexpr std::string_view kName = "StringItem";
//     static void Fields(auto&& field, auto& r) { field("ID", r.ID); field("text", r.text); }
//   };
#include <cctype>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/result.h"

namespace hearth {

template <class T>
struct XmlRecord;

namespace xml_detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class E>
struct IsShared<std::shared_ptr<E>> : std::true_type {};

template <class T>
std::string TypeName() {
  if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else if constexpr (IsShared<T>::value) {
    return TypeName<typename T::element_type>();
  } else if constexpr (IsVector<T>::value) {
    std::string item = TypeName<typename T::value_type>();
    item[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
    return "ArrayOf" + item;
  } else {
    return std::string(XmlRecord<T>::kName);
  }
}

template <class T>
void Write(pugi::xml_node parent, const std::string& name, const T& value) {
  if constexpr (IsShared<T>::value) {
    if (value != nullptr) Write(parent, name, *value);
  } else {
    pugi::xml_node node = parent.append_child(name.c_str());
    if constexpr (std::is_same_v<T, std::string>) {
      node.text().set(value.c_str());
    } else if constexpr (IsVector<T>::value) {
      const std::string item = TypeName<typename T::value_type>();
      for (const auto& element : value) Write(node, item, element);
    } else {
      XmlRecord<T>::Fields(
          [&node](const char* field, const auto& member) { Write(node, field, member); }, value);
    }
  }
}

template <class T>
void Read(pugi::xml_node node, T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    value = node.child_value();
  } else if constexpr (IsShared<T>::value) {
    value = std::make_shared<typename T::element_type>();
    Read(node, *value);
  } else if constexpr (IsVector<T>::value) {
    value.clear();
    const std::string item = TypeName<typename T::value_type>();
    for (pugi::xml_node child : node.children(item.c_str())) {
      Read(child, value.emplace_back());
    }
  } else {
    XmlRecord<T>::Fields(
        [&node](const char* field, auto& member) {
          if (pugi::xml_node child = node.child(field)) Read(child, member);
        },
        value);
  }
}
}  // namespace xml_detail

class XMLUtility {
 public:
  template <class T>
  static std::string Serialize(const T& entity) {
    pugi::xml_document document;
    xml_detail::Write(document, xml_detail::TypeName<T>(), entity);
    return Save(document);
  }

  // The value in `xml`, or where the text is not XML or its document element is not the form
  // of T.
  template <class T>
  static Result<T> UnSerialize(std::string_view xml) {
    pugi::xml_document document;
    if (Result<> loaded = Load(xml, document); !loaded) return Fail(std::move(loaded.error()));
    const std::string expected = xml_detail::TypeName<T>();
    if (Result<> root = HasRoot(document, expected); !root) return Fail(std::move(root.error()));
    T value{};
    xml_detail::Read(document.document_element(), value);
    return value;
  }

  // Parses `xml`; the fault names its "line L, column C".
  static Result<> Load(std::string_view xml, pugi::xml_document& document);

 private:
  static std::string Save(const pugi::xml_document& document);
  static Result<> HasRoot(const pugi::xml_document& document, const std::string& expected);
};

}  // namespace hearth
