/*
 * Registers the image effects for Lua, the base class first, so that ColorAdjustEffect takes
 * shader and _Material from it.
 */
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/post_effect.h"
#include "lua/class.h"

namespace hearth {

void RegisterPostEffectScript(lua::State& state, engine::Engine&) {
  // Reading _Material can create the material. Once one exists it is returned as it is, so shader
  // has to be set before the first read or the first rendered picture.
  lua::Class<PostEffectBase>(state, "PostEffectBase",
                             "An image effect on a camera, drawn through a material of its shader")
      .Base<engine::Behaviour>()
      .Field("shader", &PostEffectBase::shader, "the effect's shader (nil: no effect)")
      .Property(
          "_Material", [](PostEffectBase& e) { return e._Material(); },
          "the effect's material, made from shader on first use; nil without a shader");
  using C = ColorAdjustEffect;
  // The three factors are copied into the material on each OnRenderImage, so a script's change
  // shows in the next picture drawn.
  lua::Class<C>(state, "ColorAdjustEffect",
                "Brightness, saturation and contrast of a camera's picture (1: unchanged)")
      .Base<PostEffectBase>()
      .Field("brightness", &C::brightness, "multiplies the colour")
      .Field("saturation", &C::saturation, "0 grey, 1 as it is, above 1 more colourful")
      .Field("contrast", &C::contrast, "around mid grey: 0 flat, 1 as it is");
}

}  // namespace hearth
