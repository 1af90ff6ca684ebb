#pragma once
// Listens to the scene manager's load events: after every successful load it makes the recorded
// active scene (SceneExtension.ActiveScenePath) the engine's active scene again, gives a scene
// loaded with a SceneLuaData its "[SceneLogic]" object and logic, and relays progress, success
// and failure to a SceneLoadEvent passed as the load's user data. It subscribes when it starts
// and never unsubscribes. One instance lives on the start scene's ClientApp object (the scenes
// subsystem adds it when the start scene has none); the handlers' identities are fixed, so a
// second register cannot subscribe them again (two would give a scene two logics).
#include "engine/component.h"

namespace hearth {

namespace framework {
class GameEventArgs;
}
namespace engine {
class Object;
}

class SceneLoadEventRegister final : public engine::Behaviour {
 public:
  explicit SceneLoadEventRegister(engine::SceneObject& owner) : Behaviour(owner) {}

  void Start() override;

  // The handlers, as subscribed.
  static void OnLoadSceneSuccess(engine::Object* sender, framework::GameEventArgs& args);
  static void OnLoadUpdate(engine::Object* sender, framework::GameEventArgs& args);
  static void OnLoadSceneFailure(engine::Object* sender, framework::GameEventArgs& args);
};

}  // namespace hearth
