/*
 * Holds four independent behaviours for presenting models: one feeds shadow parameters to
 * materials, one spins a model by itself or under a drag, one rewinds an animator when its object
 * is disabled, and one reports clip starts to a callback. They share no state with each other.
 * What they look up at the start is kept by handle or weak reference and tested again at use, so a
 * light, material or animator that has gone is skipped.
 */
#include "host/gameplay/presentation_behaviours.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "host/gameplay/object_path.h"
#include "host/gameplay/pointer.h"

namespace hearth {

// --- PlayerShadow

void PlayerShadow::Awake() {
  // A light assigned beforehand wins over the path, which is looked up just this once.
  if (!mLightPath.empty() && mLight.IsNull()) {
    mLight = engine::Handle<engine::SceneObject>(FindGameplayObject(scene_object(), mLightPath));
  }
  for (engine::SkinnedMeshRenderer* renderer :
       scene_object().GetComponentsInChildren<engine::SkinnedMeshRenderer>(false)) {
    if (auto material = renderer->material()) mMatList.push_back(material);
  }
}

void PlayerShadow::Update() {
  engine::SceneObject* light = mLight.Get();
  if (light == nullptr) {
    // The flag limits this to one warning per component instead of one per frame; a light assigned
    // later is still picked up.
    if (!warned_) {
      engine().log().Warning("PlayerShadow on '{}': no light to cast the shadow",
                             scene_object().name());
      warned_ = true;
    }
    return;
  }
  const engine::Vector3 p = transform().position();
  const engine::Vector3 d = light->transform().forward();
  for (const auto& weak : mMatList) {
    // The list does not own the materials, so one released since Awake is passed over.
    auto material = weak.lock();
    if (!material) continue;
    // Position and light direction are sent again each frame because both the object and the light
    // may move.
    material->SetVector(kWorldPos, {p, 0});
    material->SetVector(kProjDir, {d, 0});
    material->SetVector(kPlane, {0, 1, 0, 0.1f});
    material->SetVector(kFadeParams, {0, 1.5f, 0.7f, 0});
    material->SetFloat(kFalloff, 1.35f);
  }
}

// --- RotateAnim

bool RotateAnim::PointerHitsOwnCollider(engine::Vector3 screen_point) {
  engine::Camera* camera = engine::Camera::main(engine());
  if (camera == nullptr) return false;
  const engine::Ray ray = camera->ScreenPointToRay(screen_point);
  engine::RaycastHit hit;
  if (!engine().physics().Raycast(ray.origin, ray.direction, hit)) return false;
  // The collider must sit on this very object; a hit on a child's collider does not count.
  return hit.collider != nullptr && &hit.collider->scene_object() == &scene_object();
}

void RotateAnim::Update() {
  engine::Transform& t = transform();
  // Speed is an angle per second for each axis: a y of 90 over a 0.02 s frame adds 1.8 to the y
  // angle. This goes on during a drag too.
  if (IsAuto) t.set_eulerAngles(t.eulerAngles() + Speed * engine().time().deltaTime());
  // A drag belongs to the object the pointer went down on, as long as it stays down.
  const GameplayPointer pointer = GameplayPointer::Read(engine());
  if (!pointer.held) {
    // Letting go ends the drag, so the next one needs a new press on the object.
    dragging_ = false;
    return;
  }
  // The press only picks the object; the pointer's motion up to it is no drag.
  if (pointer.pressed) {
    dragging_ = PointerHitsOwnCollider(pointer.position);
    return;
  }
  // Over the UI the turning only pauses: dragging_ stays set, and the drag resumes once the held
  // pointer leaves it.
  if (!dragging_ || GameplayPointer::OverUi(engine(), pointer.position)) return;
  const engine::Vector3 e = t.eulerAngles();
  // Subtracted, so a positive axis value lowers the y angle: 0.1 with a Speed.y of 50 turns it by
  // -5. The x and z angles stay.
  t.set_eulerAngles({e.x, e.y - engine().input().GetAxis("Mouse X") * Speed.y, e.z});
}

// --- ActiveRePlayAnim

void ActiveRePlayAnim::Start() {
  engine::Animator* animator = scene_object().GetComponent<engine::Animator>();
  _animator = engine::Handle<engine::Animator>(animator);
  if (animator == nullptr || animator->layerCount() == 0) return;
  const auto clips = animator->GetCurrentAnimatorClipInfo(0);
  // OnDisable later hands this clip name to Play. If no clip is found the name is left as it was,
  // and an empty one makes OnDisable do nothing.
  if (!clips.empty() && clips.front().clip) first_animationName = clips.front().clip->name();
}

void ActiveRePlayAnim::OnDisable() {
  engine::Animator* animator = _animator.Get();
  if (animator == nullptr || first_animationName.empty() || animator->layerCount() == 0) return;
  animator->Play(first_animationName, 0, 0);
  animator->Advance(0);  // poses the first frame now, for the next activation
}

// --- AnimationCallBack

AnimationCallBack::AnimationCallBack(engine::SceneObject& owner) : Behaviour(owner) {
  // Registered under the same name that Awake writes into the clips' events, which is what
  // connects the two.
  RegisterMessage(kStartEvent, [this](const std::string& anim) { OnAnimStart(anim); });
  // Events older clips still carry; they mean nothing any more.
  RegisterMessage("AnimeCallBack", [](const std::string&) {});
  RegisterMessage("AniemCallBack", [](const std::string&) {});
}

void AnimationCallBack::Awake() {
  engine::Animator* animator = scene_object().GetComponent<engine::Animator>();
  if (animator == nullptr || !animator->runtimeAnimatorController()) return;
  // Replaces the clips' events for every animator that plays them, as shared clips do.
  for (const auto& clip : animator->runtimeAnimatorController()->animationClips()) {
    // The whole event list is replaced: a clip named "Run" is left with one event at time 0
    // carrying "Run", which reaches OnAnimStart through the message registered in the constructor.
    clip->set_events({engine::AnimationEvent{0, kStartEvent, clip->name()}});
  }
}

void AnimationCallBack::OnAnimStart(const std::string& anim) {
  // Without a callback the start is silently dropped.
  if (animStartCallback) animStartCallback(scene_object(), anim);
}

}  // namespace hearth
