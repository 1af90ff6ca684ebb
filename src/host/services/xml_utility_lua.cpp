/*
 * Gives scripts Serialize and UnSerialize on top of XMLUtility's C++ templates. A script call
 * cannot name a C++ type, so each supported type becomes an XmlType row of function pointers, and
 * the row is picked at run time: by the type name if one is given, else by the value's own form or
 * the document element's name. Both entry points push one result and return 1, and bad input is
 * reported by throwing.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/services/localization_data.h"
#include "host/services/services_lua.h"
#include "host/services/string_infos.h"
#include "host/services/string_item.h"
#include "host/services/xml_utility.h"
#include "lua/callable.h"
#include "lua/class.h"
#include "lua/stack.h"

namespace hearth {

namespace {
// The record types scripts can serialize, each under its XML document element's name. A record
// is the script object itself; an array is a sequence table of them.
struct XmlType {
  const char* name;
  // A score above lua::kNoMatch means that the value at index can be read as this type.
  int (*score)(lua_State* L, int index);
  std::string (*serialize)(lua_State* L, int index);
  void (*unserialize)(lua_State* L, const std::string& xml);
};

// Hides T behind lambdas without captures, which convert to plain function pointers, so one table
// can hold rows for different types. The name is left null, and the caller must set it before the
// row is used.
template <class T>
XmlType TypeOf() {
  return {
      nullptr, [](lua_State* L, int index) { return lua::Stack<T>::Score(L, index); },
      [](lua_State* L, int index) { return XMLUtility::Serialize(lua::Stack<T>::Get(L, index)); },
      [](lua_State* L, const std::string& xml) {
        Result<T> value = XMLUtility::UnSerialize<T>(xml);
        if (!value) throw std::runtime_error(value.error());
        lua::Stack<T>::Push(L, *value);
      }};
}

// The table is built once and not changed afterwards, so the references that Named and TypeOfValue
// return into it stay valid.
const std::vector<XmlType>& XmlTypes() {
  static const std::vector<XmlType> types = [] {
    std::vector<XmlType> all;
    auto add = [&all]<class T>(const char* name) {
      XmlType type = TypeOf<T>();
      type.name = name;
      all.push_back(type);
    };
    // These names must equal what xml_detail::TypeName yields for the same type, because
    // UnSerialize checks the document element against that. For a vector of shared StringItem it
    // is "ArrayOf" + "StringItem"; the shared_ptr adds nothing to the name.
    add.operator()<LocalizationData::StringInfosList>("ArrayOfStringInfos");
    add.operator()<std::vector<std::shared_ptr<StringItem>>>("ArrayOfStringItem");
    add.operator()<std::shared_ptr<StringInfos>>("StringInfos");
    add.operator()<std::shared_ptr<StringItem>>("StringItem");
    return all;
  }();
  return types;
}

const XmlType& Named(const std::string& name) {
  // The match is exact, including case; a miss ends in an error that lists the known names.
  for (const XmlType& type : XmlTypes()) {
    if (name == type.name) return type;
  }
  std::string known;
  for (const XmlType& type : XmlTypes())
    known += std::string(known.empty() ? "" : ", ") + type.name;
  throw std::invalid_argument("XMLUtility knows no record type '" + name + "' (it knows " + known +
                              ")");
}

// The type a script value is: a record by its class, an array by its first element (an empty
// one is an array of StringInfos).
const XmlType& TypeOfValue(lua_State* L, int index) {
  if (lua_istable(L, index)) {
    // Element 1 decides for the whole table. The nil test below keeps an empty table out of the
    // StringItem case even if nil scores as a match for a shared pointer, and the pop must come
    // after both tests because they look at the top of the stack.
    lua_rawgeti(L, index, 1);
    const bool items =
        lua::Stack<std::shared_ptr<StringItem>>::Score(L, -1) > lua::kNoMatch && !lua_isnil(L, -1);
    lua_pop(L, 1);
    return Named(items ? "ArrayOfStringItem" : "ArrayOfStringInfos");
  }
  // Tables have been dealt with above, so this finds the row for a single record; the first match
  // in table order wins.
  for (const XmlType& type : XmlTypes()) {
    if (type.score(L, index) > lua::kNoMatch) return type;
  }
  throw lua::ArgumentError(index, "a StringInfos, a StringItem or a table of them");
}

// XMLUtility.Serialize(value [, typeName]): the type follows the value unless named.
int SerializeValue(lua_State* L) {
  // An explicit nil for typeName counts as leaving it out.
  const bool named = lua_gettop(L) >= 2 && !lua_isnil(L, 2);
  const XmlType& type = named ? Named(lua::Stack<std::string>::Get(L, 2)) : TypeOfValue(L, 1);
  lua::Stack<std::string>::Push(L, type.serialize(L, 1));
  return 1;
}

// XMLUtility.UnSerialize(xml [, typeName]): the result's type follows the document unless named.
int UnSerializeText(lua_State* L) {
  const std::string xml = lua::Stack<std::string>::Get(L, 1);
  if (lua_gettop(L) >= 2 && !lua_isnil(L, 2)) {
    // Naming a type does not override the document: UnSerialize still fails if the document
    // element is a different one.
    Named(lua::Stack<std::string>::Get(L, 2)).unserialize(L, xml);
    return 1;
  }
  // This parse serves only to learn the document element's name; unserialize then parses the text
  // again for the chosen type.
  pugi::xml_document document;
  if (Result<> loaded = XMLUtility::Load(xml, document); !loaded) {
    throw std::runtime_error(loaded.error());
  }
  // A document element StringItem picks the StringItem row, while an unknown one fails in Named.
  Named(document.document_element().name()).unserialize(L, xml);
  return 1;
}
}  // namespace

void RegisterXMLUtilityScript(lua::State& state, engine::Engine&) {
  lua::Class<XMLUtility> cls(state, "XMLUtility",
                             "The XML object serializer, for the record types scripts know");
  // Both functions are added as stack functions because their argument or result type varies from
  // call to call, which a fixed C++ signature could not express.
  state.registry().AddStatic(
      cls.info(), "Serialize",
      lua::detail::MakeBound<lua::detail::StackFunction>(
          &SerializeValue, 1, 2, std::vector<std::string>{"any", "string?"}, std::string("string")),
      "the XML text of a StringInfos, a StringItem or a table of either (typeName, such as "
      "\"ArrayOfStringItem\", says which when the table is empty)",
      {"value", "typeName"});
  state.registry().AddStatic(
      cls.info(), "UnSerialize",
      lua::detail::MakeBound<lua::detail::StackFunction>(
          &UnSerializeText, 1, 2, std::vector<std::string>{"string", "string?"},
          std::string("any")),
      "the record or array the XML text holds, by its document element (ArrayOfStringInfos, "
      "ArrayOfStringItem, StringInfos, StringItem) or by typeName; an error saying where when "
      "the text is not that form",
      {"xml", "typeName"});
}

}  // namespace hearth
