/*
 * Sets both fields in one chainable call; Clear leaves the id at -1, whereas a newly constructed
 * object starts at 0.
 */
#include "host/app/lua_event_args.h"

#include <utility>

namespace hearth {

LuaEventArgs& LuaEventArgs::Fill(std::int32_t luaEventid, std::any userData) {
  LuaEventID = luaEventid;
  UserData = std::move(userData);
  return *this;
}

void LuaEventArgs::Clear() {
  LuaEventID = -1;
  UserData = std::any();
}

}  // namespace hearth
