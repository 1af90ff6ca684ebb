#include "host/app/lua_load_scripts_complete_event_args.h"

#include <utility>

namespace hearth {

LuaLoadScriptsCompleteEventArgs& LuaLoadScriptsCompleteEventArgs::Fill(std::int32_t progress, std::int32_t maxProgress) {
  Progress = progress;
  MaxProgress = maxProgress;
  return *this;
}

// Nothing to reset: the fields keep their values until the next Fill.
void LuaLoadScriptsCompleteEventArgs::Clear() {}

}  // namespace hearth
