/*
 * Builds every tween from a getter, a setter, an end value and a time on the engine's tween list.
 * Value tweens keep their moving value in a cell shared by the two callbacks, while movement and
 * turning read and write a transform through a handle that is looked up again on each access.
 * Callbacks are attached after creation, and the handle goes back to the caller.
 */
#include "host/util/tween_utility.h"

#include <cmath>
#include <memory>
#include <utility>

namespace hearth {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

// A tween of a value that only the tween itself moves, reported to `step`.
template <class T>
tween::TweenHandle TweenValue(engine::Engine& engine, T startValue, std::function<void(T)> step,
                              T endValue, float time, TweenUtility::Done done) {
  // Both callbacks outlive this call, so the value cannot be a local; the shared pointer keeps it
  // alive as long as either callback exists.
  auto current = std::make_shared<T>(startValue);
  tween::TweenHandle handle =
      tween::Tweens::Of(engine).To<T>([current] { return *current; },
                                      [current, step = std::move(step)](T value) {
                                        *current = value;
                                        // Calling an empty std::function throws, so a missing step
                                        // is skipped. The cell is already updated by then, which
                                        // keeps the getter right even without a step.
                                        if (step) step(value);
                                      },
                                      endValue, time);
  if (done) handle.OnComplete(std::move(done));
  return handle;
}

// The last argument is a rate, not a time, because the tween is made speed based below: a distance
// of 10 at speed 5 takes 2 seconds.
tween::TweenHandle Move(engine::Engine& engine, engine::Transform& transform,
                        engine::Vector3 target, float speed) {
  engine::Handle<engine::Transform> moved(&transform);
  tween::TweenHandle handle = tween::Tweens::Of(engine).To<engine::Vector3>(
      [moved] {
        // The transform may be gone while the tween still runs. The getter then reports the zero
        // vector and the setter does nothing, so neither touches a dead object.
        const engine::Transform* t = moved.Get();
        return t != nullptr ? t->position() : engine::Vector3(0);
      },
      [moved](engine::Vector3 p) {
        if (engine::Transform* t = moved.Get()) t->set_position(p);
      },
      target, speed);
  handle.SetEase(tween::Ease::Linear).SetSpeedBased(true).SetTarget(moved);
  return handle;
}
}  // namespace

tween::TweenHandle TweenUtility::TweenFloatValue(engine::Engine& engine, float startValue,
                                                 std::function<void(float)> step, float EndValue,
                                                 float time, Done OnComplete) {
  tween::TweenHandle handle =
      TweenValue<float>(engine, startValue, std::move(step), EndValue, time, std::move(OnComplete));
  // Replaces the default easing, which the vector and integer variants keep.
  handle.SetEase(tween::Ease::Linear);
  return handle;
}

tween::TweenHandle TweenUtility::TweenVector3Value(engine::Engine& engine,
                                                   engine::Vector3 startValue,
                                                   std::function<void(engine::Vector3)> step,
                                                   engine::Vector3 EndValue, float time,
                                                   Done OnComplete) {
  return TweenValue<engine::Vector3>(engine, startValue, std::move(step), EndValue, time,
                                     std::move(OnComplete));
}

tween::TweenHandle TweenUtility::TweenIntValue(engine::Engine& engine, int startValue,
                                               std::function<void(int)> step, int EndValue,
                                               float time, Done OnComplete) {
  return TweenValue<int>(engine, startValue, std::move(step), EndValue, time,
                         std::move(OnComplete));
}

tween::TweenHandle TweenUtility::TweenMove(engine::Engine& engine, engine::Transform& transform,
                                           std::function<void(tween::TweenHandle)> step,
                                           engine::Vector3 TargetPos, float duration,
                                           Done OnComplete) {
  // Despite its name, duration is handed on as the speed.
  tween::TweenHandle handle = Move(engine, transform, TargetPos, duration);
  // The update callback takes no arguments, so it carries its own copy of the handle to pass to
  // step.
  if (step) {
    // The update callback hands over the tween it belongs to.
    handle.OnUpdate([step = std::move(step), weak = handle] { step(weak); });
  }
  if (OnComplete) handle.OnComplete(std::move(OnComplete));
  return handle;
}

tween::TweenHandle TweenUtility::TweenMoveTo(engine::Engine& engine, engine::Transform& transform,
                                             engine::Vector3 TargetPos, float duration,
                                             Done OnComplete) {
  tween::TweenHandle handle = Move(engine, transform, TargetPos, duration);
  if (OnComplete) handle.OnComplete(std::move(OnComplete));
  return handle;
}

tween::TweenHandle TweenUtility::TweenLookAt(engine::Engine& engine, engine::Transform& transform,
                                             engine::Vector3 target, float duration) {
  engine::Handle<engine::Transform> turned(&transform);
  // Angles and direction are read once, at the start: pitch and roll stay as they are now, and a
  // target that moves later is not followed.
  const engine::Vector3 euler = transform.eulerAngles();
  // Yaw is measured from +z towards +x, so a direction of (1, 0, 0) gives 90 and (0, 0, 1) gives
  // 0. The height difference plays no part.
  const engine::Vector3 toward = target - transform.position();
  // Only the yaw changes; a target straight above or below keeps the current heading.
  const float yaw = (toward.x == 0 && toward.z == 0)
                        ? euler.y
                        : std::atan2(toward.x, toward.z) * kDegreesPerRadian;
  const engine::Quaternion end = engine::QuaternionFromEuler({euler.x, yaw, euler.z});
  tween::TweenHandle handle = tween::Tweens::Of(engine).To<engine::Quaternion>(
      [turned] {
        const engine::Transform* t = turned.Get();
        return t != nullptr ? t->rotation() : engine::Quaternion(1, 0, 0, 0);
      },
      [turned](engine::Quaternion q) {
        if (engine::Transform* t = turned.Get()) t->set_rotation(q);
      },
      end, duration);
  handle.SetTarget(turned);
  return handle;
}

}  // namespace hearth
