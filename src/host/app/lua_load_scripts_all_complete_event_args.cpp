#include "host/app/lua_load_scripts_all_complete_event_args.h"

#include <utility>

namespace hearth {

LuaLoadScriptsAllCompleteEventArgs& LuaLoadScriptsAllCompleteEventArgs::Fill() {
  return *this;
}

// Nothing to reset: the fields keep their values until the next Fill.
void LuaLoadScriptsAllCompleteEventArgs::Clear() {}

}  // namespace hearth
