// Skeleton files: refused with the file's name, or read and then played: every animation on a
// loop and mixed into the next, posed, and drawn into geometry.
#include "fuzz_target.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton_geometry.h"
#include "skeleton/skeleton_json.h"

HEARTH_FUZZ_TARGET(skeleton) {
  namespace sk = hearth::skeleton;
  const std::string source = "Assets/Game/BuildResources/Skeletons/fuzz.skel.json";
  std::shared_ptr<const sk::SkeletonData> data;
  try {
    data = sk::ParseSkeletonData(hearth::fuzz::Text(input), source);
  } catch (const sk::SkeletonFormatError& e) {
    hearth::fuzz::ExpectNamed(e, source);
    return;
  }
  sk::Skeleton skeleton(data);
  sk::AnimationState state(std::make_shared<sk::AnimationStateData>(data));
  state.data().defaultMix = 0.1f;
  sk::SkeletonGeometry geometry;
  for (const sk::Animation& animation : data->animations) {
    state.SetAnimation(0, animation.name, true);
    state.AddAnimation(1, animation.name, false, 0);
    for (int frame = 0; frame < 4; ++frame) {
      state.Update(0.05f);
      skeleton.SetToSetupPose();
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
      sk::BuildGeometry(skeleton, geometry);
    }
  }
  for (const sk::Skin& skin : data->skins) skeleton.SetSkin(skin.name);
  state.SetEmptyAnimation(0, 0.1f);
  state.Update(1);
  state.ClearTracks();
}
