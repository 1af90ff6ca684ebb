/*
 * Exposes the SkeletonAnimation component to Lua as a class derived from Behaviour. Most members
 * go through getters and setters, so that assigning from a script runs the component's own code,
 * and the state and skeleton are handed out as shared objects.
 */
#include "engine/component.h"
#include "lua/class.h"
#include "lua/skeleton/skeleton_bindings.h"
#include "skeleton/skeleton_animation.h"

namespace hearth::lua::skeleton {

// The engine is unused and unnamed, but the parameter must stay: the function is called through a
// pointer type shared with the other skeleton registrations.
void RegisterSkeletonAnimation(State& state, engine::Engine&) {
  using hearth::skeleton::SkeletonAnimation;
  // Behaviour must already be registered, as it is the base here. initialSkinName is a plain
  // field, so writing it only stores the name, unlike skeletonDataAsset, whose setter rebuilds the
  // skeleton. The two spellings of state and of skeleton share one getter each.
  Class<SkeletonAnimation>(state, "SkeletonAnimation",
                           "Plays a skeleton on its object and draws it through a MeshRenderer")
      .Base<engine::Behaviour>()
      .Property("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset,
                &SkeletonAnimation::set_skeletonDataAsset,
                "the skeleton's asset name; setting it loads the asset and builds a new skeleton")
      .Field("initialSkinName", &SkeletonAnimation::initialSkinName,
             "the skin shown when the skeleton is built")
      .Property("AnimationName", &SkeletonAnimation::AnimationName,
                &SkeletonAnimation::set_AnimationName,
                "track 0's animation; setting it plays it with loop (\"\" clears the track)")
      .Property("loop", &SkeletonAnimation::loop, &SkeletonAnimation::set_loop,
                "whether AnimationName loops")
      .Property("timeScale", &SkeletonAnimation::timeScale, &SkeletonAnimation::set_timeScale,
                "the state's speed")
      .Property("valid", &SkeletonAnimation::valid, "a skeleton is loaded")
      .Property("state", &SkeletonAnimation::shared_state, "the AnimationState, or nil")
      .Property("AnimationState", &SkeletonAnimation::shared_state, "the same as state")
      .Property("skeleton", &SkeletonAnimation::shared_skeleton, "the Skeleton, or nil")
      .Property("Skeleton", &SkeletonAnimation::shared_skeleton, "the same as skeleton")
      .Method("Advance", &SkeletonAnimation::Advance, {"seconds"},
              "moves the state on by that many seconds and poses the skeleton now")
      .Method("RebuildMesh", &SkeletonAnimation::RebuildMesh,
              "rebuilds the mesh from the pose now rather than at LateUpdate");
}

}  // namespace hearth::lua::skeleton
