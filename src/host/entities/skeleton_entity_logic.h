#pragma once
// The logic of a script-driven entity drawn by the skeletal-animation runtime: binds like
// EntityLogic (the shared steps are ScriptEntityLogic's) but tints the skeleton through the
// "_Black" color of one property block on the root object's mesh renderer instead of per-mesh
// holders, and tells the script about children its AttachEntity requested ("OnAttachEntity").
// Owns the block and its running hit tween.
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/render/material_property_block.h"
#include "engine/types.h"
#include "host/entities/script_entity_logic.h"
#include "tween/tweens.h"

namespace hearth {

namespace engine {
class MeshRenderer;
}

class SkeletonEntityLogic : public ScriptEntityLogic {
 public:
  explicit SkeletonEntityLogic(engine::SceneObject& owner) : ScriptEntityLogic(owner) {}

  static constexpr std::string_view kTint = "_Black";
  static constexpr engine::Color kNeutral{0, 0, 0, 1};
  static constexpr engine::Color kHitEnd{1, 1, 1, 1};
  static constexpr float kHitSeconds = 0.2f;

  void PlayHitAway();
  void PlayFadeAway();
  void ResetFadeAway();

  std::shared_ptr<engine::MaterialPropertyBlock> block;
  engine::Handle<engine::MeshRenderer> meshRenderer;
  engine::Color tintcolor{0.4f, 0.4f, 0.4f, 0.4f};
  engine::Color blackcolor{0.6f, 0.6f, 0.6f, 0.6f};
  tween::TweenHandle tween;

  // Raised by an effect on an entity without its mesh renderer or before its binding.
  static constexpr std::string_view kNoRenderer =
      "SkeletonEntityLogic: the entity has no mesh renderer on its root object, or no binding: ";

 protected:
  void BindEnvironment(lua::State& state, const engine::Bytes* chunk,
                       const std::string& fn) override;
  void FetchCallbacks() override;
  void AfterBinding() override;
  // A hide still releases everything else when the template has no renderer to reset.
  void EndEffects() override;
  bool EndsEffectsBeforeTimers() const override { return true; }
  void OnChildAttached(framework::Entity& child, const std::any& userData) override;

 private:
  void SetTint(engine::Color color);
  void StopTween();

  lua::Function<void(framework::Entity*, framework::Entity*, std::optional<std::string>)>
      luaOnAttachEntity;
};

}  // namespace hearth
