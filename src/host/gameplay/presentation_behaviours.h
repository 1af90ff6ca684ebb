#pragma once
// Small presentation behaviours designers attach to characters and models: PlayerShadow feeds a
// planar projected shadow's parameters to the object's skinned materials every frame;
// RotateAnim turns the object on its own and by dragging the pointer across its collider;
// ActiveRePlayAnim puts the animator back on its first clip when disabled, so the next
// activation starts from the first frame; AnimationCallBack tags every clip of the animator
// with an "OnAnimStart" event at time 0 and reports each start to a callback.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/types.h"

namespace hearth {

class PlayerShadow : public engine::Behaviour {
 public:
  explicit PlayerShadow(engine::SceneObject& owner) : Behaviour(owner) {}

  // The values the shadow shader reads; part of the contract with the game's shader.
  static constexpr const char* kWorldPos = "_WorldPos";
  static constexpr const char* kProjDir = "_ShadowProjDir";
  static constexpr const char* kPlane = "_ShadowPlane";
  static constexpr const char* kFadeParams = "_ShadowFadeParams";
  static constexpr const char* kFalloff = "_ShadowFalloff";

  engine::Handle<engine::SceneObject> mLight;  // its forward is the light's direction
  std::string mLightPath;                      // the template's name for it, found at Awake
  std::vector<std::weak_ptr<engine::Material>> mMatList;

  void Awake() override;
  void Update() override;

 private:
  bool warned_ = false;
};

class RotateAnim : public engine::Behaviour {
 public:
  explicit RotateAnim(engine::SceneObject& owner) : Behaviour(owner) {}

  engine::Vector3 Speed{0};  // degrees per second per axis
  bool IsAuto = true;

  void Update() override;
  bool dragging() const { return dragging_; }

 private:
  bool PointerHitsOwnCollider(engine::Vector3 screen_point);
  bool dragging_ = false;
};

class ActiveRePlayAnim : public engine::Behaviour {
 public:
  explicit ActiveRePlayAnim(engine::SceneObject& owner) : Behaviour(owner) {}

  engine::Handle<engine::Animator> _animator;
  std::string first_animationName;

  void Start() override;
  void OnDisable() override;
};

class AnimationCallBack : public engine::Behaviour {
 public:
  using AnimStartCallback =
      std::function<void(engine::SceneObject& object, const std::string& clip)>;
  static constexpr const char* kStartEvent = "OnAnimStart";

  explicit AnimationCallBack(engine::SceneObject& owner);

  AnimStartCallback animStartCallback;
  // What the scripts gave as the callback, to hand back to them (the binding's own value).
  std::any animStartCallbackSource;

  void Awake() override;
  void OnAnimStart(const std::string& anim);
};

}  // namespace hearth
