/*
 * Publishes the on-screen joystick, its two events and the character mover to Lua. Reading onMove
 * or onEnd hands the script a small value holding a weak reference and an event name, while the
 * listeners themselves stay on the toolkit object, so two values read for the same event act on
 * the same list. The reference is resolved anew in each operation, and a dead or disposed joystick
 * turns the operation into a no-op. RegisterJoystickScripts is the entry point and runs the three
 * registrations.
 */
#include <any>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/joystick2.h"
#include "host/gameplay/joystick_main.h"
#include "lua/class.h"
#include "lua/uikit/event_names.h"
#include "lua/uikit/script_listener.h"
#include "lua/uikit/toolkit_class.h"
#include "uikit/stage.h"

namespace hearth {

namespace {
using lua::uikit::ScriptListener;

// `joystick.onMove`: the listeners of one event of a toolkit object, as a value scripts call
// Add, Remove, Set, Clear and Call on; each listener gets the event, its `data` the payload.
struct JoystickEventListener {
  // Weak, so a script that stores `joystick.onMove` in a variable does not keep the joystick alive
  // through it.
  std::weak_ptr<uikit::UiObject> owner;
  std::string type;

  // Locks the owner for the length of one operation. Disposal can come before the last reference
  // goes, so a disposed object also counts as gone; callers must test the result for null.
  std::shared_ptr<uikit::UiObject> Owner() const {
    auto object = owner.lock();
    return object && !object->disposed() ? object : nullptr;
  }
};

// Add and Set capture the engine by reference for its log, so the engine must outlive the Lua
// state's use of these methods.
void RegisterJoystickEventListener(lua::State& state, engine::Engine& engine) {
  using L = JoystickEventListener;
  using Function = ScriptListener::Function;
  lua::ValueClass<L>(state, "EventListener",
                     "The listeners of one event of a toolkit object (joystick.onMove)")
      .Method(
          "Add",
          [&engine](const L& l, Function fn) {
            if (auto o = l.Owner())
              o->AddListener(l.type, ScriptListener(std::move(fn), engine.log()));
          },
          {"callback"}, "adds a listener; it gets the event (its data: the event's value)")
      .Method(
          "Set",
          [&engine](const L& l, Function fn) {
            if (auto o = l.Owner())
              o->SetListener(l.type, ScriptListener(std::move(fn), engine.log()));
          },
          {"callback"}, "makes callback the only listener")
      .Method(
          "Remove",
          [](const L& l, const Function& fn) {
            if (auto o = l.Owner()) {
              // Listeners are stored as ScriptListener wrappers, so fn cannot be compared with
              // them directly; the predicate asks for each stored one whether it calls fn.
              o->RemoveListeners(l.type,
                                 [&fn](const auto& x) { return ScriptListener::Calls(x, fn); });
            }
          },
          {"callback"}, "removes the listener that calls callback")
      .Method(
          "Clear",
          [](const L& l) {
            if (auto o = l.Owner()) o->ClearListeners(l.type);
          },
          "removes every listener")
      .Method(
          "Call",
          [](const L& l, std::any data) {
            auto o = l.Owner();
            if (!o) return;
            // The event is built by hand, so type and target must be filled in for listeners to
            // see the joystick as its source. The local `o` keeps the joystick alive while they
            // run, even if one of them drops the last other reference.
            uikit::UiEvent e;
            e.type = l.type;
            e.target = o;
            e.data = std::move(data);
            o->Dispatch(e);
          },
          {"data"}, "runs the listeners with data")
      .Property(
          "isEmpty",
          [](const L& l) {
            // A lost owner reads as empty, in line with Call doing nothing then.
            auto o = l.Owner();
            return !o || !o->HasListener(l.type);
          },
          "true without listeners");
}

// Of the joystick's own state scripts can write radius; the tracked finger and the rest point are
// read-only, and the parts are offered through getters.
void RegisterJoystick2(lua::State& state, engine::Engine&) {
  using J = Joystick2;
  lua::uikit::ToolkitClass<J, uikit::UiObject>(
      state, "Joystick2",
      "An on-screen joystick over a component with the children Joystick (its child thumb), "
      "JoystickTouchArea and JoystickCenter: reports drag angles (onMove) and the lift (onEnd)")
      .Constructor([](uikit::UiComponent& mainUI) { return J::Create(mainUI); }, {"mainUI"},
                   "finds the parts of mainUI and listens to its touch area")
      .Property(
          "onMove",
          [](const J& j) {
            // The getter receives a const joystick, but adding listeners changes it, so the const
            // is cast away to get a mutable weak reference. That reference is usable only when a
            // shared_ptr owns the joystick, as with the one Create returns.
            return JoystickEventListener{const_cast<J&>(j).weak_from_this(),
                                         std::string(J::kEventMove)};
          },
          "called on every accepted move with the angle in degrees (0 right, 90 down)")
      .Property(
          "onEnd",
          [](const J& j) {
            return JoystickEventListener{const_cast<J&>(j).weak_from_this(),
                                         std::string(J::kEventEnd)};
          },
          "called when a touch on the area ends (also one the joystick did not track)")
      .Field("radius", &J::radius, "the largest knob offset, in UI units (150)")
      .ReadOnlyField("touchID", &J::touchID, "the finger tracked, or -1")
      .ReadOnlyField("initX", &J::initX, "the rest point: the centre of JoystickCenter")
      .ReadOnlyField("initY", &J::initY, "the rest point: the centre of JoystickCenter")
      .Property(
          "joystickButton", [](const J& j) { return j.joystickButton; }, "the knob")
      .Property(
          "thumb", [](const J& j) { return j.thumb; }, "the knob's pointer, turned along the drag")
      .Property(
          "touchArea", [](const J& j) { return j.touchArea; }, "the area receiving the touches")
      .Property(
          "center", [](const J& j) { return j.center; }, "the ring around the knob");
}

// Nothing in this registration links the mover to a joystick: a script passes the angle from
// onMove to JoystickMove and calls JoystickEnd on onEnd. Because ismove is read-only, those two
// methods are how a script starts and stops the motion.
void RegisterJoystickMain(lua::State& state, engine::Engine&) {
  using J = JoystickMain;
  lua::Class<J>(state, "Joystick_Main",
                "Turns a character towards a joystick's heading and moves it forward")
      .Base<engine::Behaviour>()
      .Field("RoationSpeed", &J::RoationSpeed, "turn rate factor (20)")
      .Field("speed", &J::speed, "forward speed in world units per second (5)")
      .Field("Camera", &J::Camera, "the camera object given with the last move")
      .ReadOnlyField("ismove", &J::ismove, "true between JoystickMove and JoystickEnd")
      .Field("smoothTime", &J::smoothTime, "a slot for the scripts")
      .Field("m_animator", &J::m_animator, "the animator of the object (fetched at start)")
      .Method("SetMoveSpeed", &J::SetMoveSpeed, {"speed"}, "sets speed")
      .Method("SetRotationSpeed", &J::SetRotationSpeed, {"speed"}, "sets RoationSpeed")
      .Method("JoystickMove", &J::JoystickMove, {"degree", "camera"},
              "turns towards degree plus twice the camera's world height, about the vertical "
              "axis; the object moves forward every physics step until JoystickEnd")
      .Method("JoystickEnd", &J::JoystickEnd, "stops the forward motion");
}
}  // namespace

void RegisterJoystickScripts(lua::State& state, engine::Engine& engine) {
  // The event value comes first, ahead of the class whose onMove and onEnd return it.
  RegisterJoystickEventListener(state, engine);
  RegisterJoystick2(state, engine);
  RegisterJoystickMain(state, engine);
}

}  // namespace hearth
