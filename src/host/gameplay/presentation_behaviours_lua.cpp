/*
 * Exposes four presentation behaviours to Lua: their fields, the material list, and the clip-start
 * callback. The callback exists in two forms on the component, the script's own function for
 * reading back and a C++ wrapper for calling. The setter changes both together, so a script reads
 * back the function that will run. An error raised by that function is reported to the log and
 * stops at the wrapper.
 */
#include <fmt/format.h>

#include <any>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/presentation_behaviours.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/lua_bridge.h"
#include "lua/script_errors.h"

namespace hearth {

namespace {
using AnimStartFunction = lua::Function<void(engine::SceneObject*, std::string)>;
}  // namespace

void RegisterPresentationScripts(lua::State& state, engine::Engine& engine) {
  lua::Class<PlayerShadow>(state, "PlayerShadow",
                           "Feeds a planar shadow's parameters to the object's skinned materials")
      .Base<engine::Behaviour>()
      .Field("mLight", &PlayerShadow::mLight, "the object whose forward is the light's direction")
      .Property(
          "mMatList",
          [](const PlayerShadow& s) {
            // The component holds its materials weakly, so each read locks them and leaves out
            // those already destroyed. The list is built anew, so changing it does not change
            // mMatList.
            std::vector<std::shared_ptr<engine::Material>> out;
            for (const auto& weak : s.mMatList) {
              if (auto m = weak.lock()) out.push_back(std::move(m));
            }
            return out;
          },
          "the skinned renderers' own materials");
  lua::Class<RotateAnim>(state, "RotateAnim",
                         "Turns its object on its own and when the pointer drags across it")
      .Base<engine::Behaviour>()
      .Field("Speed", &RotateAnim::Speed, "degrees per second per axis; y also scales drags")
      .Field("IsAuto", &RotateAnim::IsAuto, "turns on its own every frame (true)");
  lua::Class<ActiveRePlayAnim>(state, "ActiveRePlayAnim",
                               "Puts the animator back on its first clip when disabled")
      .Base<engine::Behaviour>()
      .Field("_animator", &ActiveRePlayAnim::_animator, "the object's animator")
      .Field("first_animationName", &ActiveRePlayAnim::first_animationName,
             "the clip layer 0 played at start");
  lua::Class<AnimationCallBack>(state, "AnimationCallBack",
                                "Reports the start of each clip of the object's animator")
      .Base<engine::Behaviour>()
      .Property(
          "animStartCallback",
          [](const AnimationCallBack& c) {
            // The any_cast matches only the exact type the setter stores; with nothing stored it
            // gives null, and the script gets an empty function.
            const auto* fn = std::any_cast<AnimStartFunction>(&c.animStartCallbackSource);
            return fn != nullptr ? *fn : AnimStartFunction();
          },
          [&engine](AnimationCallBack& c, std::optional<AnimStartFunction> given) {
            // nil and an empty function both mean "no callback", and both forms are cleared so
            // that neither outlives the other.
            if (!given || !*given) {
              c.animStartCallbackSource.reset();
              c.animStartCallback = nullptr;
              return;
            }
            AnimStartFunction fn = *given;
            c.animStartCallbackSource = fn;
            // The wrapper holds its own copy of the function but only a reference to the engine,
            // which must therefore outlive the component's callback.
            c.animStartCallback = [fn, &engine](engine::SceneObject& object,
                                                const std::string& clip) {
              try {
                fn(&object, clip);
              } catch (const lua::Error& e) {
                // The function's reference goes along with the error, and the object's name tells
                // which of several animated objects failed.
                lua::ReportScriptError(fn.ref(), engine.log(),
                                       fmt::format("AnimationCallBack on '{}'", object.name()), e);
              }
            };
          },
          "function(gameObject, clipName) called as each clip starts, or nil")
      .Method("OnAnimStart", &AnimationCallBack::OnAnimStart, {"anim"},
              "what a clip's start event calls");
}

}  // namespace hearth
