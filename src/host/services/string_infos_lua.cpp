/*
 * Exposes StringInfos to Lua. The array a script reads is a copy, but its items are shared, so
 * editing an item's text reaches the record while appending to the table does not until it is
 * assigned back.
 */
#include "host/services/services_lua.h"
#include "host/services/string_infos.h"
#include "lua/class.h"

namespace hearth {

void RegisterStringInfosScript(lua::State& state, engine::Engine&) {
  lua::Class<StringInfos>(state, "StringInfos", "A key with its list of StringItem texts")
      .Constructor<>("empty key and value")
      .Field("key", &StringInfos::key, "the key")
      .Field("value", &StringInfos::value,
             "array of StringItem (a copy of the array; assign a table to replace it)");
}

}  // namespace hearth
