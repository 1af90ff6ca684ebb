#pragma once
// The behaviour that plays a skeleton on its object: it loads the skeleton asset through the
// resource manager, poses the skeleton from its animation state every frame on the engine's
// clock, and rebuilds the mesh of a MeshRenderer on the same object (shader "Skeleton/Tinted")
// from the posed attachments. Owns the skeleton, its state and the mesh; holds one reference to
// the asset until it is destroyed.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/result.h"
#include "framework/resource/asset.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_geometry.h"

namespace hearth::engine {
class ComponentFactory;
}

namespace hearth::skeleton {

class SkeletonAnimation final : public engine::Behaviour {
 public:
  static constexpr const char* kShader = "Skeleton/Tinted";

  explicit SkeletonAnimation(engine::SceneObject& owner);
  ~SkeletonAnimation() override;

  // The skeleton's asset name. Setting it loads the asset now (the failure is logged, and the
  // behaviour then draws nothing); the skeleton is built at once with a fresh state.
  const std::string& skeletonDataAsset() const { return asset_name_; }
  void set_skeletonDataAsset(const std::string& name);
  // Builds from an asset already loaded (it takes no reference); the reason when it cannot.
  Result<> Initialize(const framework::AssetPtr& asset);

  // The skin shown when the skeleton is built ("" for the default skin).
  std::string initialSkinName;
  // Track 0's animation: setting it (after Awake) plays it with `loop`; "" clears the track.
  const std::string& AnimationName() const;
  void set_AnimationName(const std::string& name);
  bool loop() const { return loop_; }
  void set_loop(bool loop);
  // The state's time scale.
  float timeScale() const { return time_scale_; }
  void set_timeScale(float scale);

  bool valid() const { return skeleton_ != nullptr; }
  // Null until a skeleton is built. Shared, so that scripts may hold them past a rebuild.
  AnimationState* state() { return state_.get(); }
  Skeleton* skeleton() { return skeleton_.get(); }
  const std::shared_ptr<AnimationState>& shared_state() const { return state_; }
  const std::shared_ptr<Skeleton>& shared_skeleton() const { return skeleton_; }
  engine::MeshRenderer* meshRenderer() const { return renderer_.Get(); }
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

  // Advances the state by `seconds` and poses the skeleton (Update does this with the frame's
  // scaled delta).
  void Advance(float seconds);
  // Refreshes the world transforms and rebuilds the mesh from the pose.
  void RebuildMesh();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Build(std::shared_ptr<const SkeletonData> data);
  void ReleaseAsset();
  void EnsureRenderer();
  void PlayInitialAnimation();
  void Present(const SkeletonData& data);

  std::string asset_name_;
  framework::AssetPtr asset_;  // the reference this behaviour holds, from set_skeletonDataAsset
  std::string animation_name_;
  bool loop_ = false;
  float time_scale_ = 1;
  std::shared_ptr<Skeleton> skeleton_;
  std::shared_ptr<AnimationState> state_;
  engine::Handle<engine::MeshRenderer> renderer_;
  std::shared_ptr<engine::Mesh> mesh_;
  SkeletonGeometry geometry_;
};

// The skeleton layer's template component types: "SkeletonAnimation" (skeletonDataAsset,
// initialSkinName, AnimationName, loop, timeScale).
void RegisterComponentTypes(engine::ComponentFactory& factory);

}  // namespace hearth::skeleton
