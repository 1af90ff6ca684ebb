#pragma once
// Poses a skeleton with one animation at one time. Bone keys are relative to the setup pose
// (an angle and an offset added to it, a scale multiplying it); slot colours are absolute.
#include <vector>

#include "skeleton/skeleton.h"
#include "skeleton/skeleton_data.h"

namespace hearth::skeleton {

// Each keyed value moves from what the skeleton holds towards the animation's value by `alpha`.
// `discrete` also applies attachment and draw-order keys. While mixing into `successor`,
// values the successor also keys are applied in full (the successor blends over them), and the
// rest by `alpha`, so they fade out instead of snapping back when the mix ends.
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time, float alpha,
                    bool discrete, const Animation* successor = nullptr);

// The event keys in (from, to], or [0, to] when `from` is negative (the first frame).
void CollectEventKeys(const Animation& animation, float from, float to,
                      std::vector<const EventKey*>& out);

}  // namespace hearth::skeleton
