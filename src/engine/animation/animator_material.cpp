/*
 * Writes one sampled float or colour into the property block of each renderer on an object.
 */
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"

namespace hearth::engine {

void ApplyAnimatedMaterialValue(SceneObject& object, const AnimationCurve& curve, Vector4 value) {
  for (Renderer* renderer : object.GetComponents<Renderer>()) {
    MaterialPropertyBlock block;
    // Starting from the renderer's current block keeps the properties set by other curves, since
    // the whole block is written back.
    renderer->GetPropertyBlock(block);
    if (curve.property == AnimatedProperty::MaterialFloat) {
      block.SetFloat(curve.propertyName, value.x);
    } else {
      block.SetColor(curve.propertyName, {value.x, value.y, value.z, value.w});
    }
    renderer->SetPropertyBlock(block);
  }
}

}  // namespace hearth::engine
