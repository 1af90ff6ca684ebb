/*
 * Runs the script-driven entity: binds callbacks, captures renderers, and plays material effects
 * on them. CaptureRenderers fills materialPropertys and color1 in step, and the effects later pair
 * them by index, so neither list may change without the other. Effects write through the holders
 * and keep their tweens in hittween and deadtween. EndHitFadeAway stops those tweens and then puts
 * the captured look back, which readies the instance for another show.
 */
#include "host/entities/entity_logic.h"

#include <utility>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "host/entities/animation_key_point.h"
#include "host/entities/entity_extension.h"
#include "lua/stack.h"

namespace hearth {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kBurnAmount = "_BurnAmount";
constexpr std::string_view kRimPower = "_RimPower";
constexpr std::string_view kOccState = "_OccState";

// Kills every tween of the list without its completion.
void KillAll(std::vector<tween::TweenHandle>& tweens) {
  for (tween::TweenHandle& handle : tweens) {
    // The completion is removed first, so that stopping a burn-away cannot trigger the hide it has
    // attached.
    handle.OnComplete(nullptr);
    handle.Kill(false);
    handle = tween::TweenHandle();
  }
  tweens.clear();
}

// The engine's vector equality: closer than this squared distance counts as equal.
constexpr float kVectorEpsilonSquared = 9.9999994e-11f;

// The limit corresponds to a length of about 0.00001: (0.000005, 0, 0) counts as zero, (0.00002,
// 0, 0) does not.
bool IsZero(engine::Vector3 v) {
  return v.x * v.x + v.y * v.y + v.z * v.z < kVectorEpsilonSquared;
}
}  // namespace

EntityLogic::EntityLogic(engine::SceneObject& owner) : ScriptEntityLogic(owner) {
  RegisterMessage(std::string(kKeyPointEvent),
                  [this](const std::string& parma) { keypoint(parma); });
}

tween::Tweens& EntityLogic::tweens() {
  return tween::Tweens::Of(engine());
}

// ---- binding and show ----------------------------------------------------------------------

void EntityLogic::BindEnvironment(lua::State& state, const engine::Bytes* chunk,
                                  const std::string& fn) {
  scriptEnv.Bind(state, chunk, fn, this);
}

// Names the script functions this logic relays to, on top of the common ones fetched by the base.
void EntityLogic::FetchCallbacks() {
  FetchCommonHead();
  FetchCommonTail();
  FetchInto(luaOnKeyPoint, "OnKeyPoint");
  FetchInto(luaOnTriggerEnter, "OnTriggerEnter");
  FetchInto(luaOnTriggerExit, "OnTriggerExit");
}

void EntityLogic::AfterBinding() {
  CaptureRenderers();
  engine::Transform& transform = scene_object().transform();
  InitScale = transform.localScale();
  InitRotation = transform.rotation();
  // An animator that is already set is kept; otherwise only the entity's own object is searched,
  // not its children.
  if (_animator.IsNull()) {
    _animator = engine::Handle<engine::Animator>(scene_object().GetComponent<engine::Animator>());
  }
}

void EntityLogic::CaptureRenderers() {
  for (engine::SkinnedMeshRenderer* renderer :
       scene_object().GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
    auto holder = std::make_shared<MaterialPropertyToShader>(renderer);
    // Renderers without _Color get no holder, so none of the effects, not even the free shader
    // values, reach them.
    if (!holder->HasProperty(kColor)) continue;
    oldmode = static_cast<int>(renderer->shadowCastingMode());
    color1.push_back(holder->mat->GetColor(kColor));
    materialPropertys.push_back(std::move(holder));
  }
}

// A spawn position of zero means "not given" and leaves the entity where it is. _OccState is
// switched on again here because PlayFadeAway turns it off.
void EntityLogic::AfterRecordCheck(const EntityLuaData& record) {
  entityLuaData->pos = record.pos;
  if (!IsZero(entityLuaData->pos)) scene_object().transform().set_position(entityLuaData->pos);
  ClearTrails();
  for (const auto& holder : materialPropertys) {
    if (holder->HasProperty(kOccState)) holder->SetInt(kOccState, 1);
  }
}

void EntityLogic::ClearTrails() {
  tr.clear();
  for (engine::TrailRenderer* trail :
       scene_object().GetComponentsInChildren<engine::TrailRenderer>()) {
    trail->Clear();
    tr.emplace_back(trail);
  }
}

void EntityLogic::OnRecycle() {
  ScriptEntityLogic::OnRecycle();
  // Done after the base's recycle step, so this name is the one that stays.
  scene_object().set_name(FileName() + std::string(kRecycledSuffix));
}

// ---- animation -----------------------------------------------------------------------------

void EntityLogic::keypoint(const std::string& parma) {
  Call(luaOnKeyPoint, parma);
}

void EntityLogic::BindKeyPoint() {
  for (engine::Animator* animator : scene_object().GetComponentsInChildren<engine::Animator>()) {
    engine::SceneObject& object = animator->scene_object();
    // Added only where absent, so calling this again does not stack a second component on the same
    // object.
    if (object.GetComponent<AnimationKeyPoint>() == nullptr)
      object.AddComponent<AnimationKeyPoint>();
  }
}

// Milliseconds: a clip of 1.5 s gives 1500. Without an animator, a controller or a clip of that
// name the answer is 0; with duplicate names the first clip counts.
float EntityLogic::GetAnimationDuraiton(const std::string& clipName) const {
  const engine::Animator* animator = _animator.Get();
  if (animator == nullptr || !animator->runtimeAnimatorController()) return 0;
  for (const auto& clip : animator->runtimeAnimatorController()->animationClips()) {
    if (clip && clip->name() == clipName) return clip->length() * 1000.0f;
  }
  return 0;
}

// ---- triggers ------------------------------------------------------------------------------

void EntityLogic::TriggerEnter(engine::Collider& other) {
  Call(luaOnTriggerEnter, &other.scene_object());
}

void EntityLogic::TriggerExit(engine::Collider& other) {
  Call(luaOnTriggerExit, &other.scene_object());
}

// ---- effects -------------------------------------------------------------------------------

void EntityLogic::PlayHitAway() {
  for (std::size_t i = 0; i < materialPropertys.size(); ++i) {
    const auto& holder = materialPropertys[i];
    // Skips holders whose renderer fails the check; the index still advances, so color1[i] stays
    // matched to its holder.
    if (!holder->HasProperty(kColor) || !holder->CheckRender()) continue;
    holder->SetColor(kColor, color2);
    EndOneHitAway(holder, color1[i]);
  }
}

void EntityLogic::EndOneHitAway(const std::shared_ptr<MaterialPropertyToShader>& holder,
                                engine::Color captured) {
  // Copied so that a later change of color2 does not alter a flash already running.
  const engine::Color from = color2;
  tween::TweenHandle handle = tweens().To<engine::Color>(
      [from] { return from; }, [holder](engine::Color c) { holder->SetColor(kColor, c); }, captured,
      kHitSeconds);
  // Writes the captured color itself at the end, so the result does not depend on the tween's last
  // step.
  handle.OnComplete([holder, captured] { holder->SetColor(kColor, captured); });
  hittween.push_back(handle);
}

// Each holder with _BurnAmount starts at 0 and gets its own tween to 1 over kBurnSeconds. A model
// without that property starts no tween, so nothing here hides it.
void EntityLogic::PlayFadeAway() {
  for (const auto& holder : materialPropertys) {
    if (holder->HasProperty(kBurnAmount)) {
      holder->SetFloat(kBurnAmount, 0);
      ResetOneFadeAway(holder);
      holder->SetShadowMode(static_cast<int>(engine::ShadowCastingMode::Off));
    }
    if (holder->HasProperty(kRimPower)) holder->SetFloat(kRimPower, 0);
    if (holder->HasProperty(kOccState)) holder->SetInt(kOccState, 0);
  }
}

void EntityLogic::ResetOneFadeAway(const std::shared_ptr<MaterialPropertyToShader>& holder) {
  tween::TweenHandle handle = tweens().To<float>(
      [] { return 0.0f; }, [holder](float v) { holder->SetFloat(kBurnAmount, v); }, 1.0f,
      kBurnSeconds);
  // The logic may be destroyed or have lost its entity by the time the burn ends, so both are
  // checked before hiding. Several holders may finish in turn; SafeHideEntity ignores an id the
  // manager no longer knows.
  handle.OnComplete([self = engine::Handle<EntityLogic>(this)] {
    if (EntityLogic* logic = self.Get(); logic != nullptr && logic->HasEntity()) {
      EntityExtension::SafeHideEntity(logic->EntityId());
    }
  });
  deadtween.push_back(handle);
}

// Tweens are killed before the values are restored, otherwise a running one would overwrite them
// on its next step. Only color, burn amount and shadow mode are put back; other shader values keep
// what was last set.
void EntityLogic::EndHitFadeAway() {
  KillAll(hittween);
  KillAll(deadtween);
  for (std::size_t i = 0; i < materialPropertys.size(); ++i) {
    const auto& holder = materialPropertys[i];
    if (!holder->CheckRender()) continue;
    if (holder->HasProperty(kColor)) holder->SetColor(kColor, color1[i]);
    if (holder->HasProperty(kBurnAmount)) holder->SetFloat(kBurnAmount, 0);
    holder->SetShadowMode(oldmode);
  }
}

void EntityLogic::OnSelected(bool select) {
  for (const auto& holder : materialPropertys) {
    if (holder->HasProperty(kRimPower)) holder->SetFloat(kRimPower, select ? kSelectedRim : 0.0f);
  }
}

void EntityLogic::SetShaderFloat(const std::string& name, float value) {
  for (const auto& holder : materialPropertys) {
    if (holder->HasProperty(name)) holder->SetFloat(name, value);
  }
}

// Sets start at once, then moves to end over duration. The tween is kept in deadtween, so
// EndHitFadeAway stops it, and a stopped tween leaves the value where it was.
void EntityLogic::SetShaderFloat(const std::string& name, float start, float end, float duration) {
  for (const auto& holder : materialPropertys) {
    if (!holder->HasProperty(name)) continue;
    holder->SetFloat(name, start);
    tween::TweenHandle handle =
        tweens().To<float>([start] { return start; },
                           [holder, name](float v) { holder->SetFloat(name, v); }, end, duration);
    handle.OnComplete([holder, name, end] { holder->SetFloat(name, end); });
    deadtween.push_back(handle);
  }
}

void EntityLogic::SetShaderInt(const std::string& name, int value) {
  for (const auto& holder : materialPropertys) {
    if (holder->HasProperty(name)) holder->SetInt(name, value);
  }
}

void EntityLogic::SetShaderColor(const std::string& name, engine::Color value) {
  for (const auto& holder : materialPropertys) {
    if (holder->HasProperty(name)) holder->SetColor(name, value);
  }
}

// The mode is the integer value of engine::ShadowCastingMode, as in PlayFadeAway. It does not
// touch oldmode, so EndHitFadeAway still returns to the captured mode.
void EntityLogic::SetShadowMode(int mode) {
  for (const auto& holder : materialPropertys) {
    if (holder->CheckRender()) holder->SetShadowMode(mode);
  }
}

}  // namespace hearth
