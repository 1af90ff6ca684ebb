#pragma once
// The preview stage designers use to watch a hero's animations with their effects: RolePlay sits
// beside the stage's holder (the holder is its parent's second child, the animated hero the
// holder's first child) and keeps the stage's state class-level, where the preview's buttons and
// scripts set it (`nextani`, `time`, the effects); KeyPoint sits on the animated hero and fires
// the shot on its animation event. Nothing of the shipped game runs here.
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/types.h"

namespace hearth::engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace hearth::engine

namespace hearth {

class RolePlay final : public engine::Behaviour {
 public:
  explicit RolePlay(engine::SceneObject& owner);

  // Effect points: the names the preview's buttons show, and the transform names they find.
  static const std::vector<std::string> pointnames;  // "头顶", "胸口", "脚下", "武器", "原点"
  static const std::vector<std::string> pointkeys;  // "head", "chest", "foot", "weapon"
  // Weapon buttons and the model (idle state infix) each one picks.
  static const std::vector<std::string> weaponnames;  // "单手剑", "双手剑", "匕首", "弓箭", "法师"
  static const std::vector<std::string>
      modelnames;  // "onehand", "twohand", "dagger", "bow", "wand"

  static std::string nowmodel;
  static bool istime, isauto, ishero, isshoot, iseffect;
  static float time, nowtime, looptime;
  static std::optional<std::string> nextani;
  static float shootspeed;
  static engine::Handle<engine::SceneObject> playeffect, shootEffect, shootEffectEx;
  static std::vector<engine::Handle<engine::SceneObject>> extraplayeffect;
  // One effect per clip of the hero's controller, sized before the first frame.
  static std::vector<engine::Handle<engine::SceneObject>> clipeffects;
  static engine::Handle<engine::Animator> RoleAnimator;
  static engine::Handle<engine::Transform> Transf;     // the stage's RolePlay object
  static engine::Handle<engine::Transform> playtrans;  // the holder of the animated hero

  static void ResetStatics();

  // The first transform named "head" (0), "chest" (1), "foot" (2) or "weapon" (3) among `trans`
  // and its descendants (depth first); null for another index or when none is.
  static engine::Transform* GetEffectPoint(engine::Transform* trans, int index);
  // The idle state: (animated object's name)_(nowmodel)_idle for a hero, else "idle".
  static std::string IdleState();

  // Finds the hero's animator and sizes the effect arrays.
  void Start() override;
  // S toggles the time scale; the timers run and play idle, then the next state with its effects.
  void Update() override;
};

class KeyPoint final : public engine::Behaviour {
 public:
  explicit KeyPoint(engine::SceneObject& owner);

  bool aiming = false;
  engine::Vector3 aim{0};  // the shot's goal, in its local space

  // The animation event `keypoint`: "shoot" fires the shot while RolePlay.isshoot is on.
  void OnKeyPoint(const std::string& text);
  void Update() override;
};

}  // namespace hearth
