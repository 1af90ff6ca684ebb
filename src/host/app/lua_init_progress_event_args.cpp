#include "host/app/lua_init_progress_event_args.h"

#include <utility>

namespace hearth {

LuaInitProgressEventArgs& LuaInitProgressEventArgs::Fill(std::int32_t progress) {
  Progress = progress;
  return *this;
}

// Nothing to reset: the fields keep their values until the next Fill.
void LuaInitProgressEventArgs::Clear() {}

}  // namespace hearth
