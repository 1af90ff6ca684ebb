/*
 * Connects a skeleton asset to a scene object: loads it, plays an animation and draws the pose as
 * a mesh. Assigning the asset leads through Initialize to Build, which makes a new skeleton_ and
 * state_; once the component is awake, Present picks the skin, sets up the renderer and starts the
 * animation. After that, Update advances the pose and LateUpdate turns it into geometry. While no
 * asset is loaded both pointers are null and these frame steps do nothing.
 */
#include "skeleton/skeleton_animation.h"

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/render/shader.h"
#include "engine/scene_object.h"
#include "framework/resource/resource_component.h"
#include "skeleton/skeleton_data_cache.h"

namespace hearth::skeleton {

SkeletonAnimation::SkeletonAnimation(engine::SceneObject& owner) : Behaviour(owner) {}

SkeletonAnimation::~SkeletonAnimation() {
  ReleaseAsset();
}

// Clearing asset_ makes repeated calls harmless, so OnDestroy followed by the destructor unloads
// once. Without a ResourceComponent the pointer is just dropped.
void SkeletonAnimation::ReleaseAsset() {
  if (asset_ == nullptr) return;
  if (auto* resources = framework::GetComponent<framework::ResourceComponent>(engine())) {
    resources->UnloadAsset(asset_);
  }
  asset_ = nullptr;
}

void SkeletonAnimation::set_skeletonDataAsset(const std::string& name) {
  ReleaseAsset();
  asset_name_ = name;
  // Cleared before loading, so a failed load leaves no skeleton instead of the previous asset's.
  skeleton_ = nullptr;
  state_ = nullptr;
  if (name.empty()) return;
  auto* resources = framework::GetComponent<framework::ResourceComponent>(engine());
  Result<framework::AssetPtr> asset =
      resources != nullptr ? resources->LoadAssetNow(name) : Fail("there is no resource manager");
  if (!asset) {
    engine().log().Error("SkeletonAnimation.skeletonDataAsset: cannot load '{}': {}", name,
                         asset.error());
    return;
  }
  asset_ = *asset;
  if (Result<> built = Initialize(asset_); !built) {
    engine().log().Error("SkeletonAnimation.skeletonDataAsset: {}", built.error());
  }
}

Result<> SkeletonAnimation::Initialize(const framework::AssetPtr& asset) {
  Result<std::shared_ptr<const SkeletonData>> data = SkeletonDataCache::Of(engine()).Get(asset);
  if (!data) return Fail(data.error());
  if (asset_name_.empty()) asset_name_ = asset->name();
  Build(*data);
  return Ok();
}

// Starts over: mixes, callbacks and playing tracks of an earlier state_ are not carried across.
// The time scale is, from the copy kept in time_scale_.
void SkeletonAnimation::Build(std::shared_ptr<const SkeletonData> data) {
  skeleton_ = std::make_shared<Skeleton>(data);
  state_ = std::make_shared<AnimationState>(std::make_shared<AnimationStateData>(data));
  state_->timeScale = time_scale_;
  if (awoken()) Present(*data);
}

// Template fields come in any order, so the skin and the animation wait for Awake.
void SkeletonAnimation::Present(const SkeletonData& data) {
  // The skin comes first because posing resolves the setup attachments through it, and the mesh
  // comes last so that it shows the first pose. An unknown skin is only a warning and leaves the
  // default skin in place.
  if (!initialSkinName.empty() && !skeleton_->SetSkin(initialSkinName)) {
    engine().log().Warning("SkeletonAnimation: {} has no skin named '{}'", data.name,
                           initialSkinName);
  }
  EnsureRenderer();
  PlayInitialAnimation();
  RebuildMesh();
}

// Reports what track 0 really plays, even if it was started on the state directly. A free track or
// an empty entry falls back to the last name assigned here.
const std::string& SkeletonAnimation::AnimationName() const {
  if (state_ != nullptr) {
    if (auto entry = state_->GetCurrent(0)) {
      if (&entry->animation() != &AnimationState::EmptyAnimation()) return entry->animation().name;
    }
  }
  return animation_name_;
}

// Before Awake the name is only stored, for PlayInitialAnimation to use. Assigning the name
// already playing doesn't restart it, and an empty name clears the track at once, without a mix.
// An unknown name throws SkeletonError to the caller.
void SkeletonAnimation::set_AnimationName(const std::string& name) {
  animation_name_ = name;
  if (!awoken() || state_ == nullptr) return;
  auto current = state_->GetCurrent(0);
  if (current != nullptr && current->animation().name == name) return;
  if (name.empty()) {
    state_->ClearTrack(0);
    return;
  }
  state_->SetAnimation(0, name, loop_);
}

// Changes the entry now playing and is kept for animations started here later; queued entries keep
// their own setting.
void SkeletonAnimation::set_loop(bool loop) {
  loop_ = loop;
  if (state_ != nullptr) {
    if (auto current = state_->GetCurrent(0)) current->loop = loop;
  }
}

void SkeletonAnimation::set_timeScale(float scale) {
  time_scale_ = scale;
  if (state_ != nullptr) state_->timeScale = scale;
}

// Does nothing while renderer_ still yields a renderer. Otherwise it finds or adds one and gives
// it a new mesh, which is why RebuildMesh calls it before touching mesh_. A material already on
// the renderer is kept.
void SkeletonAnimation::EnsureRenderer() {
  if (renderer_.Get() != nullptr) return;
  auto* renderer = scene_object().GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) renderer = &scene_object().AddComponent<engine::MeshRenderer>();
  renderer_ = engine::Handle<engine::MeshRenderer>(renderer);
  if (renderer->sharedMaterial() == nullptr) {
    if (const engine::Shader* shader = engine().shaders().Find(kShader)) {
      auto material = std::make_shared<engine::Material>(shader);
      material->set_name(kShader);
      // Neutral: the tint's dark colour adds nothing until a script or an effect sets it.
      material->SetColor("_Black", {0, 0, 0, 1});
      if (skeleton_ != nullptr && !skeleton_->data().texture.empty()) {
        material->set_mainTexture(skeleton_->data().texture);
      }
      renderer->set_sharedMaterial(std::move(material));
    } else {
      engine().log().Error("SkeletonAnimation: no shader named {}", kShader);
    }
  }
  mesh_ = std::make_shared<engine::Mesh>(scene_object().name() + " (Skeleton)");
  renderer->set_mesh(mesh_);
}

void SkeletonAnimation::PlayInitialAnimation() {
  if (state_ == nullptr || animation_name_.empty()) return;
  // An unknown name is logged here instead of thrown, and the Advance below still runs, leaving
  // the setup pose.
  try {
    state_->SetAnimation(0, animation_name_, loop_);
  } catch (const SkeletonError& e) {
    engine().log().Error("SkeletonAnimation.AnimationName: {}", e.what());
  }
  // Drawn posed from the first frame, not in the setup pose.
  Advance(0);
}

// Without an asset there is nothing to present yet; a later Build will do it, since the component
// is awake by then.
void SkeletonAnimation::Awake() {
  if (skeleton_ != nullptr) Present(skeleton_->data());
}

// The order matters. Apply blends from what the skeleton holds, so without the reset, partial
// weights would build on the last frame's pose. Bone changes made by callbacks during Update are
// lost to the reset, while those made during Apply come after posing and reach the world
// transforms.
void SkeletonAnimation::Advance(float seconds) {
  if (state_ == nullptr) return;
  state_->Update(seconds);
  skeleton_->SetToSetupPose();
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
  Advance(engine().time().deltaTime());
}

void SkeletonAnimation::LateUpdate() {
  RebuildMesh();
}

void SkeletonAnimation::RebuildMesh() {
  if (skeleton_ == nullptr) return;
  EnsureRenderer();
  engine::MeshRenderer* renderer = renderer_.Get();
  if (renderer == nullptr) return;
  // Scripts may have moved bones since the pose; their change shows this frame.
  skeleton_->UpdateWorldTransform();
  BuildGeometry(*skeleton_, geometry_);
  // Emptied first, so that the old triangles never meet a shorter vertex list.
  mesh_->Clear();
  mesh_->set_vertices(geometry_.positions);
  mesh_->set_uv(geometry_.uvs);
  mesh_->set_colors(geometry_.colors);
  mesh_->set_triangles(geometry_.indices);
  // Puts the skeleton's mesh back if something else replaced it on the renderer.
  if (renderer->mesh() != mesh_) renderer->set_mesh(mesh_);
}

void SkeletonAnimation::OnDestroy() {
  ReleaseAsset();
}

void RegisterComponentTypes(engine::ComponentFactory& factory) {
  using SA = SkeletonAnimation;
  // Properties whose assignment has effects go through setters; initialSkinName is a plain field
  // because it is read only in Present.
  factory.Register<SA>("SkeletonAnimation")
      .Setter<std::string>("skeletonDataAsset",
                           [](SA& s, std::string name) { s.set_skeletonDataAsset(name); })
      .Field("initialSkinName", &SA::initialSkinName)
      .Setter<std::string>("AnimationName",
                           [](SA& s, std::string name) { s.set_AnimationName(name); })
      .Setter<bool>("loop", [](SA& s, bool loop) { s.set_loop(loop); })
      .Setter<float>("timeScale", [](SA& s, float scale) { s.set_timeScale(scale); });
}

}  // namespace hearth::skeleton
