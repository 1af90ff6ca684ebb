/*
 * Publishes SceneLogic to Lua, so that a scene's script can use the logic as self. One class
 * object is passed through three functions that add the state, the life hooks and the services in
 * turn. Most entries point straight at the C++ members, so a call from a script runs the same code
 * as a call from the host. Lambdas stand in where a type has to be converted on the way, such as
 * user data, timer handlers and the scene itself.
 */
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "host/scenes/scene_logic.h"
#include "host/scenes/scenes_lua.h"
#include "host/timers/timer_helper_lua.h"
#include "lua/class.h"
#include "lua/platform/scene_lua.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth {

namespace {
using L = SceneLogic;

// Plain members are bound as fields, while scriptEnv, tween and timerList are properties with a
// getter only. The getter of timerList returns a copy, so changing that array in a script neither
// adds nor removes a timer; CreateTimer and DeleteTimer do that. The luaOn fields show what
// FetchCallbacks last found, so after a successful reload they hold the new version's functions.
void RegisterSceneLogicState(lua::Class<L>& cls) {
  cls.Field("IsEnter", &L::IsEnter, "set when the scene has been entered; cleared by Clear")
      .Field("isPause", &L::isPause, "set by Pause")
      .Property(
          "scriptEnv", [](const L& l) { return l.environment().table(); },
          "the script's private environment")
      .Field("luaOnInit", &L::luaOnInit, "the script's OnInit(userData), or nil")
      .Field("luaOnEnter", &L::luaOnEnter, "the script's OnEnter(userData), or nil")
      .Field("luaOnQuit", &L::luaOnQuit, "the script's OnQuit(userData), or nil")
      .Field("luaOnPause", &L::luaOnPause, "the script's OnPause(), or nil")
      .Field("luaOnRecover", &L::luaOnRecover, "the script's OnRecover(), or nil")
      .Field("luaOnActive", &L::luaOnActive, "the script's OnActive(), or nil")
      .Field("luaOnInActive", &L::luaOnInActive, "the script's OnInActive(), or nil")
      .Field("luaOnUpdate", &L::luaOnUpdate,
             "the script's OnUpdate(elapseSeconds, realElapseSeconds), or nil")
      .Field("luaOnRayHit", &L::luaOnRayHit, "the script's OnRayHit, fetched and never called")
      .Property(
          "tween", [](const L& l) { return l.tween; }, "the running depth-of-field tween, if any")
      .Field("UserData", &L::UserData, "the bound record's userData")
      .Field("SceneAssetName", &L::SceneAssetName,
             "the loaded scene's asset path, set when the logic is made after a load")
      .Property(
          "timerList", [](const L& l) { return l.timerList; },
          "the scene's timers (unscaled wheel), deleted at its quit");
}

// These are the hooks the host itself calls, and calling one from a script has its full effect:
// OnQuit deletes the timers and drops the environment, and OnInit binds again. OnPause and
// OnRecover only notify, so a script that wants to stop its updates uses Pause, which also sets
// the flag. OnUpdate called this way skips the entered and paused checks made in Update.
void RegisterSceneLogicHooks(lua::Class<L>& cls) {
  // OnInit, OnEnter and OnQuit take a std::any in C++, so they are wrapped: the script's argument
  // arrives as ScriptUserData and its value is passed on. SceneLuaData::From accepts a record held
  // in a script value, so a script can pass one here directly.
  cls.Method(
         "OnInit", [](L& l, lua::platform::ScriptUserData userData) { l.OnInit(userData.value); },
         {"userData"}, "binds the SceneLuaData's script and calls its OnInit(userData)")
      .Method(
          "OnEnter",
          [](L& l, lua::platform::ScriptUserData userData) { l.OnEnter(userData.value); },
          {"userData"},
          "enters the scene: applies its \"Post_<scene name>\" profile to CameraPos/Camera's "
          "volume and calls OnEnter with the SceneLuaData's userData")
      .Method("OnActive", &L::OnActive, "calls the script's OnActive")
      .Method("OnInActive", &L::OnInActive, "calls the script's OnInActive")
      .Method("OnPause", &L::OnPause, "calls the script's OnPause")
      .Method("OnRecover", &L::OnRecover, "calls the script's OnRecover")
      .Method("OnUpdate", &L::OnUpdate, {"elapseSeconds", "realElapseSeconds"},
              "calls the script's OnUpdate")
      .Method(
          "OnQuit", [](L& l, lua::platform::ScriptUserData userData) { l.OnQuit(userData.value); },
          {"userData"}, "deletes the scene's timers, calls OnQuit(userData), then Clear")
      .Method("Clear", &L::Clear,
              "drops the environment and callbacks, leaves the entered state and collects the "
              "garbage in full");
}

// What scripts ask of their scene. The properties are worked out at each read, so SceneName and
// IsActive follow the scene that holds the object at that moment. IsPause and isPause read the
// same flag. The raycasts differ in their targetPosition: a screen point for the two that take a
// camera, a world position for GetScenePointRayCast.
void RegisterSceneLogicServices(lua::Class<L>& cls) {
  cls.Property("IsPause", &L::IsPause, "isPause")
      .Property(
          "Scene", [](const L& l) { return lua::platform::MakeScriptScene(l.engine(), l.Scene()); },
          "the scene that holds the logic's object")
      .Property("SceneName", &L::SceneName, "the name of the logic's scene")
      .Property("IsActive", &L::IsActive, "the engine's active scene has the scene's name")
      .Method("Pause", &L::Pause, {"pause"},
              "sets isPause and calls OnPause (true) or OnRecover (false), even without a change")
      .Method(
          "CreateTimer",
          [](L& l, int delay, int cycle, ScriptTimerFunction handler) {
            // Turns the Lua function into the handler type of the timer wheel before the logic
            // records the id. With delay 500 and cycle 1000 the handler runs at 500, 1500 and 2500
            // ms, for as long as it returns true.
            return l.CreateTimer(delay, cycle, ToTimerHandler(std::move(handler)));
          },
          {"delay", "cycle", "handler(id)"},
          "id on the unscaled wheel (runs at time scale 0): first call after delay ms, then every "
          "cycle ms while the handler returns true; deleted when the scene quits")
      .Method("DeleteTimer", &L::DeleteTimer, {"id"}, "deletes one of the scene's timers")
      .Method("FindName", &L::FindName, {"name"},
              "the first object of the scene named name, inactive ones included; nil when none")
      .Method("FindTag", &L::FindTag, {"TagName", "includeInactive"},
              "the scene's objects with that tag (without includeInactive only active ones), as "
              "a new array")
      .Method("GetTargetRayCast", &L::GetTargetRayCast, {"camera", "targetPosition", "hitlayer"},
              "the id of the framework entity under the screen point (100 units, the one layer "
              "hitlayer); -1 when nothing is hit or the hit object is no entity")
      .Method("GetPointRayCast", &L::GetPointRayCast, {"camera", "targetPosition", "hitlayer"},
              "the world point under the screen point, or the zero vector")
      .Method("GetScenePointRayCast", &L::GetScenePointRayCast, {"targetPosition", "hitlayer"},
              "the point straight below the world position, or the zero vector")
      .Method("StartChangeDepth", &L::StartChangeDepth, {"MainCamera", "svalue"},
              "switches the camera volume's depth of field on with the aperture svalue")
      .Method("ChangeDepth", &L::ChangeDepth, {"MainCamera", "svalue", "evalue", "time"},
              "tweens the aperture from svalue to evalue over time seconds, then switches depth "
              "of field off")
      .Method("EndChangeDepth", &L::EndChangeDepth, {"MainCamera", "evalue"},
              "stops the tween, switches depth of field off and sets the aperture evalue");
}
}  // namespace

// The engine parameter is unused but needed, as the function must match the signature of the
// registration table in scenes_lua.cpp. That table runs the SceneLuaData registration before this
// one.
void RegisterSceneLogicScript(lua::State& state, engine::Engine&) {
  lua::Class<L> cls(state, "SceneLogic",
                    "The logic of a script-bound scene; its script sees it as self");
  cls.Base<engine::Behaviour>();
  RegisterSceneLogicState(cls);
  RegisterSceneLogicHooks(cls);
  RegisterSceneLogicServices(cls);
}

}  // namespace hearth
