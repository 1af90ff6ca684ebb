#pragma once
// Shakes its object for a while around the pose it had when created: mode 1 jitters the local
// position in x and y, mode 2 jitters the rotation about z, any other mode holds still for the
// duration. Owns its shake routine and its random source.
#include <random>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/types.h"

namespace hearth {

class ObjectShake : public engine::Behaviour {
 public:
  explicit ObjectShake(engine::SceneObject& owner);

  static constexpr int kPositionMode = 1;
  static constexpr int kRotationMode = 2;

  // Restarts from the remembered pose; nothing on an inactive object.
  void PlayShake(int mode, float dur, float strength);
  // EngineExtension.PlayShake: the shake of the object's ObjectShake, if it has one.
  static void PlayShakeOn(engine::SceneObject* object, int mode, float dur, float strength);

  engine::Vector3 orignalPosition{0};
  engine::Quaternion orignalRotation{1, 0, 0, 0};
  bool isPlay = false;

 private:
  engine::Routine Shake(int mode, float dur, float strength);
  float Jitter() { return spread_(random_); }
  void Restore();

  std::minstd_rand random_;
  std::uniform_real_distribution<float> spread_{-1.0f, 1.0f};
};

}  // namespace hearth
