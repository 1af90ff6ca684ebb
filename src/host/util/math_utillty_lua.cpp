/*
 * Offers the byte-count text and the direction point to scripts as static functions.
 */
#include "host/util/math_utillty.h"
#include "host/util/util_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterMathUtilltyScript(lua::State& state, engine::Engine&) {
  // Kilobytes are cut to whole numbers, so 1536 bytes give "1KB", while 2621440 bytes are 2560 KB
  // and give "2.5MB".
  lua::Class<MathUtillty>(state, "MathUtillty", "Byte counts as text; points along a direction")
      .Static("GetBytesTypeStr", &MathUtillty::GetBytesTypeStr, {"bytes"},
              "\"<n>B\", \"<n>KB\" or \"<n.n>MB\"")
      .Static("GetDirectionPoint", &MathUtillty::GetDirectionPoint, {"startPoint", "angle", "dis"},
              "startPoint moved dis along the forward axis turned by the Euler angles (degrees)");
}

}  // namespace hearth
