/*
 * Animates one property of a UI object by giving the tween list a getter, a setter and an alive
 * check. These closures capture the object's handle and not the UiTween, so they do not depend on
 * its lifetime. Each property travels as a two-part vector, which lets one kind of tween serve
 * them all. SetDelay, OnComplete and Kill then act through the tween handle kept at construction.
 */
#include "uikit/ui_tween.h"

#include <algorithm>
#include <utility>

#include "engine/object.h"
#include "tween/tweens.h"

namespace hearth::uikit {

namespace {

// The property as a point (Alpha in x); a disposed object ends the tween quietly.
engine::Vector2 ReadProperty(const UiHandle<UiObject>& handle, TweenProperty property) {
  auto object = handle.get();
  if (!object) throw engine::DestroyedObjectError("the tweened UI object was disposed");
  switch (property) {
    // X and Y read the whole position too; WriteProperty later uses only the part that belongs to
    // the property.
    case TweenProperty::Position:
    case TweenProperty::X:
    case TweenProperty::Y:
      return {object->position().x, object->position().y};
    case TweenProperty::Scale:
      return {object->scale().x, object->scale().y};
    case TweenProperty::Alpha:
      break;
  }
  return {object->alpha(), 0};
}

void WriteProperty(const UiHandle<UiObject>& handle, TweenProperty property,
                   engine::Vector2 value) {
  auto object = handle.get();
  if (!object) throw engine::DestroyedObjectError("the tweened UI object was disposed");
  // Read afresh at each write, so an X tween and a Y tween can run on the same object: each keeps
  // the other axis as it is now, not as it was at the start.
  const Point position = object->position();
  switch (property) {
    case TweenProperty::Position:
      object->set_position({value.x, value.y});
      break;
    case TweenProperty::X:
      object->set_position({value.x, position.y});
      break;
    case TweenProperty::Y:
      object->set_position({position.x, value.y});
      break;
    case TweenProperty::Scale:
      object->set_scale({value.x, value.y});
      break;
    case TweenProperty::Alpha:
      object->set_alpha(value.x);
      break;
  }
}

}  // namespace

UiTween::UiTween(tween::Tweens& tweens, UiHandle<UiObject> object, TweenProperty property,
                 Point end, float duration)
    : object_(std::move(object)),
      property_(property),
      end_(end),
      duration_(std::max(duration, 0.0f)) {
  // The getter sets the flag that started_ refers to when the list first reads the property, which
  // marks the start. The alive check lets the list notice a disposed object through its handle.
  tween_ = tweens
               .To<engine::Vector2>(
                   [object = object_, property, started = started_] {
                     *started = true;
                     return ReadProperty(object, property);
                   },
                   [object = object_, property](engine::Vector2 value) {
                     WriteProperty(object, property, value);
                   },
                   {end.x, end.y}, duration)
               .SetEase(tween::Ease::Linear)
               .SetAlive([object = object_] { return object.alive(); });
}

UiTween& UiTween::SetDelay(float seconds) {
  // A negative delay counts as none, and the stored delay is the same value the tween receives.
  delay_ = std::max(seconds, 0.0f);
  tween_.SetDelay(delay_);
  return *this;
}

UiTween& UiTween::OnComplete(CompleteCallback callback) {
  tween_.OnComplete(std::move(callback));
  return *this;
}

void UiTween::Kill(bool complete) {
  // A copy: the completion may drop the root's reference to this tween.
  tween::TweenHandle tween = tween_;
  tween.Kill(complete);
}

}  // namespace hearth::uikit
