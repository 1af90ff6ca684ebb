/*
 * Exposes animation playback to Lua. RegisterAnimator first has RegisterClipTypes describe the
 * data an animator works with and reports, then adds the component itself with its Play overloads,
 * properties and layer queries. State and clip infos are value types, so what a script gets from a
 * query is a snapshot that does not follow the animator afterwards. Registration only records the
 * bindings in the given state; the engine methods run when a script uses them.
 */
#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "lua/class.h"
#include "lua/platform/object_types.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::AnimationClip;
using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorClipInfo;
using engine::AnimatorStateInfo;
using engine::RuntimeAnimatorController;

// Types registered with ValueClass are copied into their userdata: a script that sets speed = 2 on
// an AnimatorStateInfo changes its own copy, not the playing state. Clips and controllers get
// getters without setters, so scripts can read these properties but not assign them.
void RegisterClipTypes(State& state) {
  ValueClass<AnimationEvent>(state, "AnimationEvent",
                             "A call a clip makes at a time: functionName(stringParameter)")
      .Field("time", &AnimationEvent::time, "seconds into the clip")
      .Field("functionName", &AnimationEvent::functionName, "the receiver called on the object")
      .Field("stringParameter", &AnimationEvent::stringParameter, "the text it is given");
  Class<AnimationClip>(state, "AnimationClip", "Keyframed curves and events over a length")
      .Property("name", &AnimationClip::name, "its name (a model's animation name)")
      .Property("length", &AnimationClip::length, "seconds")
      .Property("isLooping", &AnimationClip::isLooping, "whether it starts over at its end")
      .Property("events", &AnimationClip::events, "its events, by time");
  Class<RuntimeAnimatorController>(state, "RuntimeAnimatorController",
                                   "The layers and states an Animator plays")
      .Property("name", &RuntimeAnimatorController::name, "its name")
      .Property("animationClips", &RuntimeAnimatorController::animationClips,
                "every clip of its states, once each");
  ValueClass<AnimatorStateInfo>(state, "AnimatorStateInfo", "The state a layer is in")
      .Method("IsName", &AnimatorStateInfo::IsName, {"name"},
              "whether the state is called that (or \"Layer.State\")")
      .Field("normalizedTime", &AnimatorStateInfo::normalizedTime,
             "passes so far plus the fraction of this one (1 and above: done or looped)")
      .Field("length", &AnimatorStateInfo::length, "seconds of its clip")
      .Field("speed", &AnimatorStateInfo::speed, "the state's own speed")
      .Field("loop", &AnimatorStateInfo::loop, "whether its clip loops")
      .Field("name", &AnimatorStateInfo::name, "the state's name");
  ValueClass<AnimatorClipInfo>(state, "AnimatorClipInfo", "A clip a layer plays, with its weight")
      .Field("clip", &AnimatorClipInfo::clip, "the clip")
      .Field("weight", &AnimatorClipInfo::weight, "its share of the pose (1: alone)");
}
}  // namespace

void RegisterAnimator(State& state, engine::Engine&) {
  RegisterClipTypes(state);
  // Marks "no start time given" for the shorter Play overloads. No finite normalizedTime can equal
  // negative infinity, so 0 remains usable as an explicit request for the start of the state.
  constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  // The Play entries are told apart by argument count. Play("Run") calls the engine with layer -1
  // and kKeepTime, Play("Run", 0) keeps the layer and adds kKeepTime, and Play("Run", 0, 0.5)
  // passes all three through. HasState takes the layer before the name, the reverse of Play.
  Class<Animator>(state, "Animator", "Plays a controller's states on its object and below it")
      .Base<engine::Behaviour>()
      .Method(
          "Play", [kKeepTime](Animator& a, std::string_view name) { a.Play(name, -1, kKeepTime); },
          {"stateName"}, "switches to a state (the first layer that has it); a playing one goes on")
      .Method(
          "Play",
          [kKeepTime](Animator& a, std::string_view name, int layer) {
            a.Play(name, layer, kKeepTime);
          },
          {"stateName", "layer"}, "switches a layer (-1: the first that has it) to a state")
      .Method(
          "Play",
          [](Animator& a, std::string_view name, int layer, float normalizedTime) {
            a.Play(name, layer, normalizedTime);
          },
          {"stateName", "layer", "normalizedTime"}, "switches a layer to a state at a point of it")
      .Method("HasState", &Animator::HasState, {"layer", "stateName"},
              "whether the layer has a state of that name")
      .Property("speed", &Animator::speed, &Animator::set_speed, "a factor on its time")
      .Property("layerCount", &Animator::layerCount, "the controller's layers")
      .Property("runtimeAnimatorController", &Animator::runtimeAnimatorController,
                &Animator::set_runtimeAnimatorController,
                "the controller it plays; setting one starts every layer at its default state")
      .Method("GetCurrentAnimatorStateInfo", &Animator::GetCurrentAnimatorStateInfo, {"layer"},
              "the state the layer is in (an error for a layer it lacks)")
      .Method("GetCurrentAnimatorClipInfo", &Animator::GetCurrentAnimatorClipInfo, {"layer"},
              "the clips the layer plays now, with their weights");
}

}  // namespace hearth::lua::platform
