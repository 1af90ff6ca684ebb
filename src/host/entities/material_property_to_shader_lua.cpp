/*
 * Makes the per-renderer property holder available to scripts, which can build one from a renderer
 * and write floats, integers and colours through it. The calls go straight to the C++ setters, so
 * a property the material lacks is ignored without an error.
 */
#include <memory>
#include <string_view>

#include "host/entities/entities_lua.h"
#include "host/entities/material_property_to_shader.h"
#include "lua/class.h"

namespace hearth {

void RegisterMaterialPropertyToShaderScript(lua::State& state, engine::Engine&) {
  using M = MaterialPropertyToShader;
  // SetColor is overloaded in C++, so the colour form is picked with lua::Resolve. The component
  // forms need lambdas because a default argument is not part of a member function's type: through
  // a pointer, the alpha could not be left out.
  lua::Class<M>(state, "MaterialPropertyToShader",
                "One captured renderer of an entity and the property values its effects set")
      .Constructor([](engine::Renderer* render) { return std::make_shared<M>(render); }, {"render"},
                   "a holder of the renderer (its own material instance)")
      .Property(
          "render", [](const M& m) { return m.render; }, "the renderer, or nil once destroyed")
      .Property(
          "mat", [](const M& m) { return m.mat; }, "the renderer's material instance")
      .Method("CheckRender", &M::CheckRender, "whether the renderer still exists")
      .Method("HasProperty", &M::HasProperty, {"name"}, "whether the material has the property")
      .Method("SetFloat", &M::SetFloat, {"name", "value"}, "writes and applies the value")
      .Method("SetInt", &M::SetInt, {"name", "value"}, "writes and applies the value")
      .Method("SetColor", lua::Resolve<void(std::string_view, engine::Color)>(&M::SetColor),
              {"name", "color"}, "writes and applies the colour")
      .Method(
          "SetColor",
          [](M& m, std::string_view name, float r, float g, float b, float a) {
            // Passes the script's alpha on. The next binding leaves it out, so (name, 1, 0, 0)
            // uses the C++ default of 1 and gives opaque red.
            m.SetColor(name, r, g, b, a);
          },
          {"name", "r", "g", "b", "a"}, "the same from components")
      .Method(
          "SetColor",
          [](M& m, std::string_view name, float r, float g, float b) { m.SetColor(name, r, g, b); },
          {"name", "r", "g", "b"}, "the same, opaque")
      .Method("SetShadowMode", &M::SetShadowMode, {"mode"}, "the renderer's shadow casting")
      .Method("SetLODLevel", &M::SetLODLevel, {"level"}, "the material shader's maximum LOD")
      .Method("Clear", &M::Clear, "forgets the values set (the renderer keeps its last block)");
}

}  // namespace hearth
