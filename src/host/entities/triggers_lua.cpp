/*
 * Makes the trigger behaviours and their shake profile available to a Lua state, binding fields
 * and methods by member pointer under their C++ names. RegisterTriggersScript is the entry point
 * and registers the profile type before the behaviour that holds a list of it. The collider
 * callbacks are not among the bound methods; a script works with their results through the fields,
 * the callback and the id list.
 */
#include <string>

#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "host/entities/animation_key_point.h"
#include "host/entities/entities_lua.h"
#include "host/entities/trigger_node_info.h"
#include "host/entities/triggers.h"
#include "lua/class.h"

namespace hearth {

namespace {
// The profile is a plain value without a base class. A script can construct one and pass it to
// AddTriggerNodeInfo, which stores a copy, so later changes to the script's own object do not
// reach the trigger's list.
void RegisterTriggerNodeInfo(lua::State& state) {
  using N = TriggerNodeInfo;
  // The argument names in braces follow the order of the constructor's parameters, where the tag
  // name is first.
  lua::Class<N>(state, "TriggerNodeInfo", "One shake profile of an ObjectTrigger")
      .Constructor<>("the defaults: strength 4 to 1 over 1 s, the trigger's ease")
      .Constructor<std::string, float, float, float, tween::Ease>(
          {"name", "maxshakestr", "minshakestr", "times", "ease"},
          "a profile for objects tagged name")
      .Field("m_TagName", &N::m_TagName, "the tag of the touched objects it applies to")
      .Field("m_MaxShakeStrength", &N::m_MaxShakeStrength, "the strength at the start")
      .Field("m_MinShakeStrength", &N::m_MinShakeStrength, "the strength at the tween's end")
      .Field("m_Duration", &N::m_Duration, "the tween's seconds")
      .Field("m_Ease", &N::m_Ease, "the tween's ease; 0 (Unset) uses the trigger's");
}
}  // namespace

void RegisterTriggersScript(lua::State& state, engine::Engine&) {
  // Comes ahead of ObjectTrigger, whose triggerlist field and AddTriggerNodeInfo method carry this
  // type.
  RegisterTriggerNodeInfo(state);
  // The entity field is filled by Start, so it is empty until then unless something else sets it.
  lua::Class<ObjectTrigger>(state, "ObjectTrigger",
                            "Relays an entity's trigger contacts to its script and shakes the "
                            "objects it touches")
      .Base<engine::Behaviour>()
      .Field("triggerlist", &ObjectTrigger::triggerlist,
             "the shake profiles; entry 0 also serves untagged objects")
      .Field("ease", &ObjectTrigger::ease, "the ease of profiles without one; Linear at first")
      .Field("entity", &ObjectTrigger::entity, "the EntityLogic on the same object, or nil")
      .Method("AddTriggerNodeInfo", &ObjectTrigger::AddTriggerNodeInfo, {"info"},
              "appends a profile")
      .Method("SetTriggerNodeInfo", &ObjectTrigger::SetTriggerNodeInfo,
              {"maxshakestr", "minshakestr", "times", "name", "ease"},
              "sets profile 0 (appending it to an empty list)");
  // IsEnter can be written too: a script that sets it back to false gets the next facing contact
  // reported again, because only a difference from the stored state leads to a call.
  lua::Class<TriggerPoint>(state, "TriggerPoint",
                           "Reports whether a layer-10 object entered facing the enter point")
      .Base<engine::Behaviour>()
      .Field("TriggerSceneObject", &TriggerPoint::TriggerSceneObject,
             "the object reported to the callback and turned to Angles")
      .Field("EnterPoint", &TriggerPoint::EnterPoint,
             "the point to face; the first child (or TriggerSceneObject) when not set")
      .Field("Angles", &TriggerPoint::Angles, "local rotation angles given to TriggerSceneObject")
      .Field("EnterCallBack", &TriggerPoint::EnterCallBack,
             "called with (TriggerSceneObject, entering, this TriggerPoint) on each change")
      .Field("IsEnter", &TriggerPoint::IsEnter, "the last reported state");
  // The list is returned by value, so a script holds the state at the time of the call. An entity
  // that leaves and comes back moves to the end: with 7 and 8 inside, 7 leaving and returning
  // gives 8, 7.
  lua::Class<BoxRangeCheck>(state, "BoxRangeCheck",
                            "Keeps the ids of the script-bound entities inside its volume")
      .Base<engine::Behaviour>()
      .Method("GetEnterEntityList", &BoxRangeCheck::GetEnterEntityList,
              "the ids inside, in the order they entered");
  // Has no members of its own here, so a script sees just what Behaviour offers.
  lua::Class<AnimationKeyPoint>(state, "AnimationKeyPoint",
                                "An empty receiver of the \"keypoint\" animation event")
      .Base<engine::Behaviour>();
}

}  // namespace hearth
