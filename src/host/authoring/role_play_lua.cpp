/*
 * Makes the preview stage scriptable from Lua. RolePlay is registered through the addresses of its
 * static members, so scripts read and set one shared state without holding an instance. KeyPoint
 * is registered through member pointers, so each animated hero has its own shot. The two meet in
 * that shared state: a script sets `isshoot` and the shot's objects on RolePlay, and the event on
 * KeyPoint then fires.
 */
#include "engine/animation/animator.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "host/authoring/authoring_lua.h"
#include "host/authoring/role_play.h"
#include "lua/class.h"

namespace hearth {

// The engine parameter stays unnamed because the bindings need only the Lua state. Both classes
// name engine::Behaviour as their base.
void RegisterRolePlayScript(lua::State& state, engine::Engine&) {
  using S = RolePlay;
  // The three name lists are const in C++, so they are bound read-only, while the rest of the
  // bound state can be written. `index` in GetEffectPoint counts from 0 as in C++: 0 finds "head"
  // and 3 "weapon". The fifth button name, 原点, has no transform name to match, so index 4 gives
  // nil. `nextani` is an optional, which lets nil mean "no state" without reserving a special
  // string.
  lua::Class<S>(state, "RolePlay",
                "The preview stage of a hero's animations; its state is class-level")
      .Base<engine::Behaviour>()
      .ReadOnlyStaticField("pointnames", &S::pointnames,
                           "the effect points' button names (头顶, 胸口, 脚下, 武器, 原点)")
      .ReadOnlyStaticField("weaponnames", &S::weaponnames,
                           "the weapon buttons (单手剑, 双手剑, 匕首, 弓箭, 法师)")
      .ReadOnlyStaticField("modelnames", &S::modelnames,
                           "each weapon button's model (onehand, twohand, dagger, bow, wand)")
      .StaticField("nowmodel", &S::nowmodel, "the current model, in the idle state's name")
      .StaticField("istime", &S::istime, "the timers run")
      .StaticField("isauto", &S::isauto, "the preview plays by itself")
      .StaticField("ishero", &S::ishero, "a hero: idle is <model>_<nowmodel>_idle, else idle")
      .StaticField("isshoot", &S::isshoot, "the keypoint event 'shoot' fires shootEffectEx")
      .StaticField("iseffect", &S::iseffect, "effects are shown")
      .StaticField("time", &S::time, "seconds the next state plays before it starts over")
      .StaticField("nowtime", &S::nowtime, "seconds left before idle")
      .StaticField("looptime", &S::looptime, "seconds left before nextani plays again")
      .StaticField("nextani", &S::nextani, "the state to play (nil: none)")
      .StaticField("shootspeed", &S::shootspeed, "the shot's speed, units per second")
      .StaticField("playeffect", &S::playeffect, "its particle systems play with nextani")
      .StaticField("shootEffect", &S::shootEffect, "the shot's template object")
      .StaticField("shootEffectEx", &S::shootEffectEx, "the shot that flies")
      .StaticField("extraplayeffect", &S::extraplayeffect,
                   "more effects that play with nextani (a table of objects)")
      .StaticField("clipeffects", &S::clipeffects, "one effect per clip of the hero")
      .StaticField("RoleAnimator", &S::RoleAnimator, "the hero's animator")
      .StaticField("Transf", &S::Transf, "the RolePlay's transform")
      .StaticField("playtrans", &S::playtrans, "the holder of the animated hero")
      .Static("GetEffectPoint", &S::GetEffectPoint, {"trans", "index"},
              "the first transform named head (0), chest (1), foot (2) or weapon (3) in trans "
              "and below it; nil for another index or when there is none");
  // Lua sees OnKeyPoint as `keypoint`, the animation event's own name. Changing that string would
  // break callers that use it, whatever the C++ method is called.
  lua::Class<KeyPoint>(state, "KeyPoint",
                       "On the animated hero: the keypoint event 'shoot' fires the shot")
      .Base<engine::Behaviour>()
      .Field("aiming", &KeyPoint::aiming, "the shot is under way")
      .Field("aim", &KeyPoint::aim, "where the shot goes, in its parent's space")
      .Method("keypoint", &KeyPoint::OnKeyPoint, {"text"},
              "the animation event: 'shoot' fires the shot while RolePlay.isshoot is on");
}

}  // namespace hearth
