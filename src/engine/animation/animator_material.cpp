#include "engine/animation/animator.h"

namespace hearth::engine {

// Renderers arrive with the render data; until then there is nothing to tint.
void ApplyAnimatedMaterialValue(SceneObject&, const AnimationCurve&, Vector4) {}

}  // namespace hearth::engine
