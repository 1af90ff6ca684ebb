#pragma once
// Plays a controller's states on the object it sits on: one current state per layer, advanced
// in its Update by the scaled frame delta times `speed`, posing the transforms below it and
// delivering the clips' events to the object's message receivers once per pass.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/runtime_animator_controller.h"
#include "engine/component.h"
#include "engine/object.h"

namespace hearth::engine {

struct AnimatorClipInfo {
  std::shared_ptr<const AnimationClip> clip;
  float weight = 1;
};

struct AnimatorStateInfo {
  std::string name;
  std::string layerName;
  float normalizedTime = 0;  // passes so far plus the fraction of this one (past 1 when done)
  float length = 0;          // of the state's clip, in seconds
  float speed = 1;
  bool loop = false;
  // True for the state's name or "Layer.State".
  bool IsName(std::string_view name) const;
};

class Animator final : public Behaviour {
 public:
  explicit Animator(SceneObject& owner) : Behaviour(owner) {}

  std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController() const {
    return controller_;
  }
  // Every layer starts over in its default state.
  void set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

  // Switches a layer (-1: the first that has the state) to a state; the normalized time -inf
  // keeps a state that is already playing where it is and starts any other at its beginning.
  // An unknown state is logged and changes nothing.
  void Play(std::string_view stateName, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  bool HasState(int layer, std::string_view stateName) const;

  float speed() const { return speed_; }
  void set_speed(float speed) { speed_ = speed; }
  int layerCount() const { return static_cast<int>(layers_.size()); }

  // Throws hearth::Error for a layer the controller does not have.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

  // Moves every layer on by `seconds` (before `speed`), delivers the events passed and poses.
  void Advance(float seconds);
  void Update() override;

 private:
  struct LayerPlayback {
    int state = 0;
    double time = 0;         // seconds in the state, growing past the clip's length
    bool from_start = true;  // the next advance includes events at the start time
    unsigned serial = 0;     // changes with every switch, so a receiver's Play is noticed
  };
  const AnimatorState& CurrentState(int layer) const;
  void CheckLayer(int layer) const;
  // False when the layer switched or the animator died while a receiver ran.
  bool DeliverEvents(int layer, double from, double to, bool include_from);
  bool SendEvent(int layer, const AnimationEvent& event);
  void Pose(const AnimationClip& clip, float clip_time);
  Transform* Target(const std::string& path);

  std::shared_ptr<RuntimeAnimatorController> controller_;
  std::vector<LayerPlayback> layers_;
  std::unordered_map<std::string, Handle<Transform>> targets_;
  std::unordered_map<std::string, bool> unreceived_;  // events without a receiver, logged once
  float speed_ = 1;
  unsigned next_serial_ = 1;
};

// Puts a sampled material value on the renderer of `object` (through its property block), so
// that animating one object's colour leaves the shared material alone. No renderer: nothing.
void ApplyAnimatedMaterialValue(SceneObject& object, const AnimationCurve& curve, Vector4 value);

}  // namespace hearth::engine
