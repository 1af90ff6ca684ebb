/*
 * Gives Lua scripts the StringItem class with an empty constructor and its two strings as fields,
 * so that they can build items for a StringInfos list.
 */
#include "host/services/services_lua.h"
#include "host/services/string_item.h"
#include "lua/class.h"

namespace hearth {

void RegisterStringItemScript(lua::State& state, engine::Engine&) {
  lua::Class<StringItem>(state, "StringItem", "One localized text of a StringInfos record")
      .Constructor<>("empty ID and text")
      .Field("ID", &StringItem::ID, "the item's identifier")
      .Field("text", &StringItem::text, "the text");
}

}  // namespace hearth
