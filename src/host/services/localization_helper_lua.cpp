#include <any>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "host/services/localization_helper.h"
#include "host/services/services_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterLocalizationHelperScript(lua::State& state, engine::Engine&) {
  using H = LocalizationHelper;
  lua::Class<H>(state, "LocalizationHelper", "The host's parser of dictionary text")
      .Constructor<>()
      .Method(
          "ParseData",
          [](H& helper, framework::LocalizationComponent& manager, const std::string& text,
             std::any userData) { return helper.ParseData(manager, text, userData); },
          {"manager", "text", "userData"},
          "adds the chosen language's block (or English's); false when the text is refused")
      // Scripts have no XML node type: the "Dictionary" element comes as its XML text.
      .Static(
          "ParseXmlNode",
          [](framework::LocalizationComponent& manager, const std::string& node,
             const std::string& currentLanguage) {
            pugi::xml_document document;
            if (!document.load_string(node.c_str())) {
              throw std::invalid_argument("ParseXmlNode: the node is not XML");
            }
            return H::ParseXmlNode(manager, document.document_element(), currentLanguage);
          },
          {"manager", "node", "currentLanguage"},
          "adds the strings of one \"Dictionary\" element (given as XML text) when its Language "
          "is currentLanguage; false when it is not or an entry is refused")
      .Property("LastError", &H::LastError, "why the last ParseData failed, or empty");
}

}  // namespace hearth
