/*
 * Publishes the tween operations and the marker behaviour to a Lua state. Each script function is
 * a lambda that supplies the engine itself and forwards the rest to TweenUtility, so scripts never
 * pass an engine. The handle those functions return is exposed as its own value class, registered
 * first. The text beside each binding feeds the script documentation.
 */
#include <functional>

#include "engine/engine.h"
#include "host/util/touch_ex.h"
#include "host/util/tween_utility.h"
#include "host/util/util_lua.h"
#include "lua/class.h"

namespace hearth {

namespace {
using Done = std::function<void()>;

// The tween scripts hold, unless the tween library's bindings already name it.
void RegisterTweener(lua::State& state) {
  // The type may carry only one script name, so a second registration is skipped; whichever
  // bindings name it first decide which methods scripts see.
  if (state.registry().Info<tween::TweenHandle>().named) return;
  using H = tween::TweenHandle;
  // Kill's argument is optional: leaving it out means false, which ends the tween where it stands.
  lua::ValueClass<H>(state, "Tweener", "A running tween; every call on a finished one is ignored")
      .Method("IsActive", &H::IsActive, "true until it completes or is killed")
      .Method("IsPlaying", &H::IsPlaying, "active and not paused")
      .Method(
          "Kill", [](H& h, std::optional<bool> complete) { h.Kill(complete.value_or(false)); },
          {"complete = false"}, "ends it where it is, or at its end with its completion")
      .Method("Complete", &H::Complete, "Kill(true)")
      .Method("Pause", &H::Pause, "stops it where it is until Play")
      .Method("Play", &H::Play, "goes on after a Pause");
}
}  // namespace

// The engine must outlive every script call to these functions, because the bindings keep a
// pointer to it.
void RegisterTweenUtilityScript(lua::State& state, engine::Engine& engine) {
  RegisterTweener(state);
  using U = TweenUtility;
  // Captured by value in each lambda. Since the engine is a capture and not a parameter, the
  // signatures hold just what a script passes, and the name lists match them one to one.
  engine::Engine* e = &engine;
  lua::Class<U>(state, "TweenUtility", "Value and movement tweens with script callbacks")
      .Static(
          "TweenFloatValue",
          [e](float startValue, std::function<void(float)> step, float EndValue, float time,
              Done OnComplete) {
            // An empty step or OnComplete is fine here, as both are tested before use further
            // down.
            return U::TweenFloatValue(*e, startValue, std::move(step), EndValue, time,
                                      std::move(OnComplete));
          },
          {"startValue", "step(value)", "EndValue", "time", "OnComplete"},
          "a linear float tween over time seconds; step gets every value")
      .Static(
          "TweenVector3Value",
          [e](engine::Vector3 startValue, std::function<void(engine::Vector3)> step,
              engine::Vector3 EndValue, float time, Done OnComplete) {
            return U::TweenVector3Value(*e, startValue, std::move(step), EndValue, time,
                                        std::move(OnComplete));
          },
          {"startValue", "step(value)", "EndValue", "time", "OnComplete"},
          "a vector tween on the default easing (OutQuad)")
      .Static(
          "TweenIntValue",
          [e](int startValue, std::function<void(int)> step, int EndValue, float time,
              Done OnComplete) {
            return U::TweenIntValue(*e, startValue, std::move(step), EndValue, time,
                                    std::move(OnComplete));
          },
          {"startValue", "step(value)", "EndValue", "time", "OnComplete"},
          "an integer tween on the default easing (OutQuad)")
      .Static(
          "TweenMove",
          [e](engine::Transform& transform, std::function<void(tween::TweenHandle)> step,
              engine::Vector3 TargetPos, float duration, Done OnComplete) {
            // Scripts hand over a live transform by reference; the tween itself keeps only a
            // handle, so it does not rely on that reference after the call.
            return U::TweenMove(*e, transform, std::move(step), TargetPos, duration,
                                std::move(OnComplete));
          },
          {"transform", "step(tween)", "TargetPos", "duration", "OnComplete"},
          "moves the world position to TargetPos, linear, at duration units per second")
      .Static(
          "TweenMoveTo",
          [e](engine::Transform& transform, engine::Vector3 TargetPos, float duration,
              Done OnComplete) {
            return U::TweenMoveTo(*e, transform, TargetPos, duration, std::move(OnComplete));
          },
          {"transform", "TargetPos", "duration", "OnComplete"},
          "TweenMove without the update callback")
      .Static(
          "TweenLookAt",
          [e](engine::Transform& transform, engine::Vector3 target, float duration) {
            // There is no completion parameter here; a script works with the returned tween
            // instead.
            return U::TweenLookAt(*e, transform, target, duration);
          },
          {"transform", "target", "duration"},
          "turns the transform about the vertical axis to face target over duration seconds");
}

// The engine goes unused, but the parameter stays so that all registration functions share one
// signature.
void RegisterTouchExScript(lua::State& state, engine::Engine&) {
  // No constructor or member is bound; scripts see the type and what it inherits from Behaviour.
  lua::Class<TouchEx>(state, "TouchEx", "A marker behaviour of object templates; does nothing")
      .Base<engine::Behaviour>();
}

}  // namespace hearth
