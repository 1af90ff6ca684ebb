/*
 * Gives scripts lookups between layer names and layer numbers, and builds a bit mask from a list
 * of names. The lambdas hold a reference to the engine's layer table, so the engine has to outlive
 * the Lua state that can call them.
 */
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layers.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/strings_function.h"

namespace hearth::lua::platform {

void RegisterLayerMask(State& state, engine::Engine& engine) {
  engine::Layers& layers = engine.layers();
  Class<engine::Layers> cls(state, "LayerMask", "The engine's 32 named layers and masks of them");
  cls.Static(
         "NameToLayer", [&layers](const std::string& name) { return layers.NameToLayer(name); },
         {"name"}, "the layer number, or -1 for an unknown name")
      .Static(
          "LayerToName", [&layers](int layer) { return layers.LayerToName(layer); }, {"layer"},
          "the layer's name, or \"\" when it has none");
  StaticWithStrings(
      state, cls, "GetMask",
      [&layers](const std::vector<std::string>& names) {
        int mask = 0;
        for (const std::string& name : names) {
          const int layer = layers.NameToLayer(name);
          // The test keeps -1 out of the shift, where a negative count is undefined. Layers 0 and
          // 5 give 1 | 32 = 33, and a repeated name sets the same bit again.
          if (layer >= 0) mask |= 1 << layer;
        }
        return mask;
      },
      "name", "the mask of the named layers; unknown names add nothing");
}

}  // namespace hearth::lua::platform
