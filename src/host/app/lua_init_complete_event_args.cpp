#include "host/app/lua_init_complete_event_args.h"

#include <utility>

namespace hearth {

// Nothing to reset: the fields keep their values until the next Fill.
void LuaInitCompleteEventArgs::Clear() {}

}  // namespace hearth
