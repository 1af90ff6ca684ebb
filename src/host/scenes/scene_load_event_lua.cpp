/*
 * Lets a script build the callback record for one scene load. The script sets the functions it
 * wants and leaves the others nil; SceneLoadEventRegister tests each one before calling it.
 */
#include <memory>

#include "host/scenes/scene_load_event.h"
#include "host/scenes/scenes_lua.h"
#include "lua/class.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth {

void RegisterSceneLoadEventScript(lua::State& state, engine::Engine&) {
  using T = SceneLoadEvent;
  // The pusher is registered for the shared_ptr and not the bare class, since that is the form
  // SceneLoadEvent::From looks for inside a std::any.
  lua::platform::RegisterAnyPusher<std::shared_ptr<T>>();
  lua::Class<T>(state, "SceneLoadEvent",
                "Callbacks of one scene load: pass it as the load's user data")
      .Constructor<>("a record without callbacks")
      .Constructor<lua::Value>({"userData"}, "the same, with the value every callback gets")
      .Field("userData", &T::userData, "passed back to every callback")
      .Field("Success", &T::Success,
             "function(sceneAssetName, duration, userData) or nil: the load succeeded")
      .Field("Update", &T::Update,
             "function(sceneAssetName, progress, userData) or nil: on every progress report")
      .Field("Failure", &T::Failure,
             "function(sceneAssetName, errorMessage, userData) or nil: the load failed");
}

}  // namespace hearth
