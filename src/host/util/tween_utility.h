#pragma once
// Value and movement tweens for scripts and the host, on the engine's tween list, with script
// callbacks; every operation returns the started tween so the caller can stop or chain it.
// Stateless.
#include <functional>

#include "engine/engine.h"
#include "engine/transform.h"
#include "engine/types.h"
#include "tween/tweens.h"

namespace hearth {

class TweenUtility {
 public:
  TweenUtility() = delete;

  using Done = std::function<void()>;

  // Linear, from startValue to EndValue over `time` seconds; `step` gets every value.
  static tween::TweenHandle TweenFloatValue(engine::Engine& engine, float startValue,
                                            std::function<void(float)> step, float EndValue,
                                            float time, Done OnComplete);
  // The same on the default easing.
  static tween::TweenHandle TweenVector3Value(engine::Engine& engine, engine::Vector3 startValue,
                                              std::function<void(engine::Vector3)> step,
                                              engine::Vector3 EndValue, float time,
                                              Done OnComplete);
  static tween::TweenHandle TweenIntValue(engine::Engine& engine, int startValue,
                                          std::function<void(int)> step, int EndValue, float time,
                                          Done OnComplete);
  // Moves the world position to TargetPos at `duration` world units per second, linear; `step`
  // gets the tween after every update.
  static tween::TweenHandle TweenMove(engine::Engine& engine, engine::Transform& transform,
                                      std::function<void(tween::TweenHandle)> step,
                                      engine::Vector3 TargetPos, float duration, Done OnComplete);
  static tween::TweenHandle TweenMoveTo(engine::Engine& engine, engine::Transform& transform,
                                        engine::Vector3 TargetPos, float duration, Done OnComplete);
  // Turns the transform about the vertical axis to face target over `duration` seconds.
  static tween::TweenHandle TweenLookAt(engine::Engine& engine, engine::Transform& transform,
                                        engine::Vector3 target, float duration);
};

}  // namespace hearth
