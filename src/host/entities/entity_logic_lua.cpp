/*
 * Exposes the two script-bound entity logics to Lua as the object a script sees as self.
 * RegisterScriptEntityServices holds the bindings they share; each registration function creates
 * its class object, passes it through that helper and then adds its own effects. Members bound
 * through a getter lambda come back by value, so a script that edits a returned list does not
 * change the entity. No live entity is touched: the functions only describe classes to the given
 * state.
 */
#include <memory>
#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/entity/entity_logic.h"
#include "host/entities/entities_lua.h"
#include "host/entities/entity_logic.h"
#include "host/entities/skeleton_entity_logic.h"
#include "host/timers/timer_helper_lua.h"
#include "lua/class.h"

namespace hearth {

// What both script-bound logics offer on `self`.
template <class L>
void RegisterScriptEntityServices(lua::Class<L>& cls) {
  // The template keyword is required because the type of cls depends on L; without it the < after
  // Base would be parsed as a less-than sign. timerList, customData and WaitEntitysID are copied
  // out, so changes have to go through CreateTimer, DeleteTimer, SetCustomData and AttachEntity,
  // which work on the entity's own containers.
  cls.template Base<framework::EntityLogic>()
      .Field("entityLuaData", &L::entityLuaData, "the record the entity is bound to, or nil")
      .Property(
          "scriptEnv", [](const L& l) { return l.environment().table(); },
          "the script's private environment")
      .Property(
          "customData", [](const L& l) { return l.customData; },
          "a copy of the key-value store of this show")
      .Property(
          "WaitEntitysID", [](const L& l) { return l.WaitEntitysID; },
          "ids of children AttachEntity asked for that have not been shown yet")
      .Property(
          "timerList", [](const L& l) { return l.timerList; },
          "the entity's timers, deleted when it is hidden")
      .Field("InitScale", &L::InitScale, "local scale captured at binding; the hide restores it")
      .Field("InitRotation", &L::InitRotation,
             "world rotation captured at binding; the hide restores it")
      .Field("_animator", &L::_animator, "the animator the animation queries read")
      .Method(
          "CreateTimer",
          [](L& l, int delay, int cycle, ScriptTimerFunction handler) {
            // ToTimerHandler turns the script function into the handler type the C++ method takes.
            // ScriptEntityLogic::CreateTimer answers -1 when there is no TimerComponent, so a
            // script must not take every result for a live timer. With delay 500 and cycle 200 the
            // calls are due at about 500, 700 and 900 ms while the handler keeps returning true.
            return l.CreateTimer(delay, cycle, ToTimerHandler(std::move(handler)));
          },
          {"delay", "cycle", "handler(id)"},
          "id on the scaled wheel: first call after delay ms, then every cycle ms while the "
          "handler returns true; deleted when the entity is hidden")
      .Method("DeleteTimer", &L::DeleteTimer, {"id"}, "deletes one of the entity's timers")
      .Method("SetCustomData", &L::SetCustomData, {"key", "value"},
              "stores a value for this show (emptied at the hide)")
      .Method("GetCustomData", &L::GetCustomData, {"key"}, "the stored value, or nil")
      .Method("AttachEntity", &L::AttachEntity, {"EffectAssetName", "group", "childName"},
              "shows a script-less entity of the asset and attaches it under the child "
              "transform path once shown; returns its id")
      .Method("FireEvent", &L::FireEvent, {"eventName", "args"},
              "calls the script's OnEvent and returns its first result (nil without one)")
      .Method("GetCurrentAnimState", &L::GetCurrentAnimState,
              "the first clip playing on layer 0 of the animator, or \"\"")
      .Method("Clear", &L::Clear, "drops the script binding and releases the record");
}

// The engine parameter is unnamed because the body does not use it; it keeps the signature equal
// to that of the other registration functions.
void RegisterEntityLogicScript(lua::State& state, engine::Engine&) {
  // Scripts know the host's logic as EntityLogic; the entity manager's base of every logic keeps
  // its members under a name of its own.
  lua::Class<framework::EntityLogic>(state, "EntityLogicBase",
                                     "The entity manager's base of every entity logic");
  using L = EntityLogic;
  // A named variable is needed here because RegisterScriptEntityServices takes a non-const
  // reference, which cannot bind to a temporary.
  lua::Class<L> cls(state, "EntityLogic",
                    "The logic of a script-bound entity; its script sees it as self");
  RegisterScriptEntityServices(cls);
  // &L::SetShaderFloat names two overloads, so lua::Resolve has to pick each by its signature; the
  // bare address would be ambiguous and would not compile. Both share one script name and differ
  // in argument count: two arguments set the value at once, four start a tween, so ("_BurnAmount",
  // 0, 1, 2) goes from 0 to 1 in two seconds.
  cls.Property(
         "materialPropertys", [](const L& l) { return l.materialPropertys; },
         "one holder per captured skinned mesh with \"_Color\"")
      .Property(
          "color1", [](const L& l) { return l.color1; }, "the \"_Color\" of each holder at binding")
      .Field("color2", &L::color2, "the hit colour; red from construction")
      .Field("oldmode", &L::oldmode, "the shadow-casting mode restored when effects end")
      .Property(
          "hittween", [](const L& l) { return l.hittween; },
          "the hit tweens started since the effects last ended")
      .Property(
          "deadtween", [](const L& l) { return l.deadtween; },
          "the burn and shader tweens started since the effects last ended")
      .Property(
          "tr", [](const L& l) { return l.tr; }, "the trails found at the last show")
      .Method("BindKeyPoint", &L::BindKeyPoint,
              "gives every active descendant with an animator a receiver of \"keypoint\"")
      .Method("GetAnimationDuraiton", &L::GetAnimationDuraiton, {"clipName"},
              "milliseconds of the controller's first clip of that name; 0 when none")
      .Method("TriggerEnter", &L::TriggerEnter, {"other"},
              "calls OnTriggerEnter with the collider's scene object")
      .Method("TriggerExit", &L::TriggerExit, {"other"},
              "calls OnTriggerExit with the collider's scene object")
      .Method("PlayHitAway", &L::PlayHitAway, "flashes color2 and fades back over 0.3 s")
      .Method("PlayFadeAway", &L::PlayFadeAway,
              "burns \"_BurnAmount\" from 0 to 1 over 1.5 s, then hides the entity")
      .Method("EndHitFadeAway", &L::EndHitFadeAway,
              "stops every effect and restores colours, burn and shadows")
      .Method("OnSelected", &L::OnSelected, {"select"}, "\"_RimPower\" 2 when selected, else 0")
      .Method("SetShaderFloat", lua::Resolve<void(const std::string&, float)>(&L::SetShaderFloat),
              {"name", "value"}, "sets the float on every holder that has it")
      .Method("SetShaderFloat",
              lua::Resolve<void(const std::string&, float, float, float)>(&L::SetShaderFloat),
              {"name", "start", "end", "duration"},
              "tweens the float from start to end over duration seconds")
      .Method("SetShaderInt", &L::SetShaderInt, {"name", "value"},
              "sets the integer on every holder that has it")
      .Method("SetShaderColor", &L::SetShaderColor, {"name", "value"},
              "sets the colour on every holder that has it")
      .Method("SetShadowMode", &L::SetShadowMode, {"mode"},
              "the shadow-casting mode of every holder (0 off, 1 on, 2 two-sided, 3 only)");
}

// framework::EntityLogic appears here only as the base named by the shared helper; its script
// name, EntityLogicBase, is given in RegisterEntityLogicScript. A skeletal entity works on one
// renderer and one property block, where EntityLogic has a list of holders.
void RegisterSkeletonEntityLogicScript(lua::State& state, engine::Engine&) {
  using L = SkeletonEntityLogic;
  lua::Class<L> cls(state, "SkeletonEntityLogic",
                    "The logic of a script-bound skeletal entity; its script sees it as self");
  RegisterScriptEntityServices(cls);
  // The tween property is a single hit tween rather than a list. PlayFadeAway and ResetFadeAway
  // stop it before they write "_Black"; a tween left running would overwrite their value.
  cls.Field("block", &L::block, "the property block holding \"_Black\"")
      .Field("meshRenderer", &L::meshRenderer, "the root object's mesh renderer")
      .Field("tintcolor", &L::tintcolor, "the hit tint")
      .Field("blackcolor", &L::blackcolor, "the burn-away tint")
      .Property(
          "tween", [](const L& l) { return l.tween; }, "the running hit tween, if any")
      .Method("PlayHitAway", &L::PlayHitAway, "tints and fades \"_Black\" back over 0.2 s")
      .Method("PlayFadeAway", &L::PlayFadeAway, "stops the hit and tints with blackcolor")
      .Method("ResetFadeAway", &L::ResetFadeAway, "stops the hit and resets \"_Black\"");
}

}  // namespace hearth
