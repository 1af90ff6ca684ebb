#pragma once
// The logic of an entity a Lua script drives: binds the instance to the script of its
// EntityLuaData (the shared steps are ScriptEntityLogic's), moves it to the record's spawn
// position, clears its trails at every show, relays triggers and "keypoint" animation events to
// the script, answers animation queries, and runs the material effects (hit flash, burn-away,
// selection, free shader values) through one property holder per captured skinned mesh. Owns the
// holders and the effect tweens it started.
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/types.h"
#include "host/entities/material_property_to_shader.h"
#include "host/entities/script_entity_logic.h"
#include "tween/tweens.h"

namespace hearth {

namespace engine {
class Collider;
class SceneObject;
class TrailRenderer;
}  // namespace engine

class EntityLogic : public ScriptEntityLogic {
 public:
  explicit EntityLogic(engine::SceneObject& owner);

  // The "keypoint" animation event's name and the hit color at construction.
  static constexpr std::string_view kKeyPointEvent = "keypoint";
  static constexpr engine::Color kHitColor{1, 0, 0, 1};
  // Seconds of the effects.
  static constexpr float kHitSeconds = 0.3f;
  static constexpr float kBurnSeconds = 1.5f;
  static constexpr float kSelectedRim = 2.0f;

  void OnRecycle() override;

  // Animation.
  void BindKeyPoint();
  float GetAnimationDuraiton(const std::string& clipName) const;
  void keypoint(const std::string& parma);

  // The trigger relay's entries.
  void TriggerEnter(engine::Collider& other);
  void TriggerExit(engine::Collider& other);

  // Effects.
  void PlayHitAway();
  void PlayFadeAway();
  void EndHitFadeAway();
  void OnSelected(bool select);
  void SetShaderFloat(const std::string& name, float value);
  void SetShaderFloat(const std::string& name, float start, float end, float duration);
  void SetShaderInt(const std::string& name, int value);
  void SetShaderColor(const std::string& name, engine::Color value);
  void SetShadowMode(int mode);

  std::vector<std::shared_ptr<MaterialPropertyToShader>> materialPropertys;
  std::vector<engine::Color> color1;
  engine::Color color2 = kHitColor;
  int oldmode = 0;
  std::vector<tween::TweenHandle> hittween;
  std::vector<tween::TweenHandle> deadtween;
  std::vector<engine::Handle<engine::TrailRenderer>> tr;

 protected:
  void BindEnvironment(lua::State& state, const engine::Bytes* chunk,
                       const std::string& fn) override;
  void FetchCallbacks() override;
  void AfterBinding() override;
  void AfterRecordCheck(const EntityLuaData& record) override;
  void EndEffects() override { EndHitFadeAway(); }
  bool EndsEffectsBeforeTimers() const override { return false; }

 private:
  void CaptureRenderers();
  void ClearTrails();
  void EndOneHitAway(const std::shared_ptr<MaterialPropertyToShader>& holder,
                     engine::Color captured);
  void ResetOneFadeAway(const std::shared_ptr<MaterialPropertyToShader>& holder);
  tween::Tweens& tweens();

  lua::Function<void(std::string)> luaOnKeyPoint;
  lua::Function<void(engine::SceneObject*)> luaOnTriggerEnter;
  lua::Function<void(engine::SceneObject*)> luaOnTriggerExit;
};

}  // namespace hearth
