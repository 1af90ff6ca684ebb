/*
 * Writes tint colours into one property block and pushes that block to the mesh renderer; a hit
 * runs as a tween whose steps and completion come back to this logic. AfterBinding has to run
 * before an effect, since it creates the block and finds the renderer. PlayFadeAway, ResetFadeAway
 * and EndEffects stop the tween before they set a colour, because its next step would otherwise
 * overwrite it.
 */
#include "host/entities/skeleton_entity_logic.h"

#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"
#include "lua/error.h"
#include "lua/stack.h"

namespace hearth {

void SkeletonEntityLogic::BindEnvironment(lua::State& state, const engine::Bytes* chunk,
                                          const std::string& fn) {
  scriptEnv.Bind(state, chunk, fn, this);
}

void SkeletonEntityLogic::FetchCallbacks() {
  FetchCommonHead();
  FetchInto(luaOnAttachEntity, "OnAttachEntity");
  FetchCommonTail();
}

void SkeletonEntityLogic::AfterBinding() {
  engine::Transform& transform = scene_object().transform();
  InitScale = transform.localScale();
  InitRotation = transform.rotation();
  block = std::make_shared<engine::MaterialPropertyBlock>();
  meshRenderer =
      engine::Handle<engine::MeshRenderer>(scene_object().GetComponent<engine::MeshRenderer>());
}

void SkeletonEntityLogic::OnChildAttached(framework::Entity& child, const std::any& userData) {
  const std::optional<std::string> path = UserDataText(userData);
  Call(luaOnAttachEntity, &child, HasEntity() ? &entity() : nullptr, path);
}

// ---- effects -------------------------------------------------------------------------------

void SkeletonEntityLogic::SetTint(engine::Color color) {
  engine::MeshRenderer* renderer = meshRenderer.Get();
  // A template without the renderer cannot be tinted; the script learns why.
  if (renderer == nullptr || !block) throw lua::Error(std::string(kNoRenderer) + Name());
  block->SetColor(kTint, color);
  renderer->SetPropertyBlock(*block);
}

void SkeletonEntityLogic::StopTween() {
  if (!tween.IsActive()) {
    tween = ::hearth::tween::TweenHandle();
    return;
  }
  // Dropping the completion callback before the kill keeps ResetFadeAway, which calls StopTween
  // itself, from running out of this call.
  tween.OnComplete(nullptr);
  tween.Kill(false);
  tween = ::hearth::tween::TweenHandle();
}

void SkeletonEntityLogic::PlayHitAway() {
  // A hit during a running tween does not restart it: the tint jumps to tintcolor and the next
  // step carries on from the tween's own progress.
  if (!tween.IsActive()) {
    // The callbacks hold a handle instead of a plain pointer, so a step that comes after the logic
    // is gone does nothing.
    tween = ::hearth::tween::Tweens::Of(engine()).To<engine::Color>(
        [] { return kNeutral; },
        [self = engine::Handle<SkeletonEntityLogic>(this)](engine::Color c) {
          if (SkeletonEntityLogic* logic = self.Get()) logic->SetTint(c);
        },
        kHitEnd, kHitSeconds);
    tween.OnComplete([self = engine::Handle<SkeletonEntityLogic>(this)] {
      if (SkeletonEntityLogic* logic = self.Get()) logic->ResetFadeAway();
    });
  }
  SetTint(tintcolor);
}

void SkeletonEntityLogic::PlayFadeAway() {
  StopTween();
  SetTint(blackcolor);
}

void SkeletonEntityLogic::EndEffects() {
  StopTween();
  // SetTint throws without a renderer or block, which would break off the hide that called this.
  if (!meshRenderer.IsNull() && block) SetTint(kNeutral);
}

void SkeletonEntityLogic::ResetFadeAway() {
  StopTween();
  SetTint(kNeutral);
}

}  // namespace hearth
