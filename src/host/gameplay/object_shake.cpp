/*
 * Shakes an object with a routine that is stepped once a frame. The constructor records the rest
 * pose, PlayShake replaces a running shake with a new one, and Shake writes a pose per frame until
 * the duration is used up, after which Restore puts the rest pose back and clears isPlay.
 */
#include "host/gameplay/object_shake.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hearth {

ObjectShake::ObjectShake(engine::SceneObject& owner) : Behaviour(owner) {
  // The rest pose is taken here and not when a shake starts, so an object moved later still
  // returns to this pose unless the fields are updated.
  orignalPosition = owner.transform().localPosition();
  orignalRotation = owner.transform().localRotation();
}

void ObjectShake::PlayShake(int mode, float dur, float strength) {
  if (!scene_object().activeInHierarchy()) return;
  if (isPlay) {
    // The stopped routine never reaches its Restore, so the flag is cleared here; Shake sets it
    // again when it runs.
    isPlay = false;
    engine().routines().StopAll(*this);
  }
  engine().routines().Start(*this, Shake(mode, dur, strength));
}

void ObjectShake::PlayShakeOn(engine::SceneObject* object, int mode, float dur, float strength) {
  if (object == nullptr) return;
  if (ObjectShake* shake = object->GetComponent<ObjectShake>())
    shake->PlayShake(mode, dur, strength);
}

engine::Routine ObjectShake::Shake(int mode, float dur, float strength) {
  isPlay = true;
  float elapsed = 0;
  engine::Transform& transform = scene_object().transform();
  // With 0.1 s frames a dur of 0.25 gives three passes (elapsed 0, 0.1 and 0.2) and restores on
  // the fourth step. A dur of 0 or less skips the loop and restores at once.
  while (elapsed < dur) {
    if (mode == kPositionMode) {
      // Offsets start from the rest position, not the current one, so they do not add up: strength
      // 0.5 keeps x and y within 0.5 of rest.
      transform.set_localPosition({orignalPosition.x + Jitter() * strength,
                                   orignalPosition.y + Jitter() * strength, orignalPosition.z});
    } else if (mode == kRotationMode) {
      const float z = transform.localRotation().z + Jitter() * strength;
      transform.set_localRotation(engine::QuaternionFromEuler({0, 0, z}));
    }
    elapsed += engine().time().deltaTime();
    co_yield nullptr;
  }
  Restore();
}

void ObjectShake::Restore() {
  scene_object().transform().set_localPosition(orignalPosition);
  scene_object().transform().set_localRotation(orignalRotation);
  isPlay = false;
}

}  // namespace hearth
