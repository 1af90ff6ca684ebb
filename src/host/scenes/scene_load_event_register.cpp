/*
 * Turns the scene manager's load events into calls on what the load's user data carries. Start
 * subscribes three static handlers to the event bus. On success, a SceneLoadEvent with a Success
 * function comes first; failing that, a SceneLuaData record gives the scene its logic. Progress
 * and failure concern a SceneLoadEvent alone.
 */
#include "host/scenes/scene_load_event_register.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "framework/core/event_component.h"
#include "framework/scene/scene_component.h"
#include "framework/scene/scene_events.h"
#include "host/app/client_app.h"
#include "host/scenes/scene_extension.h"
#include "host/scenes/scene_load_event.h"
#include "host/scenes/scene_logic.h"
#include "host/scenes/scene_lua_data.h"

namespace hearth {

namespace {
// Fixed handler identities: a second register (or a second start) cannot subscribe twice.
const char kSceneSuccessKey = 0;
// The keys count by address, not by value: they are all 0, yet distinct objects have distinct
// addresses.
const char kSceneUpdateKey = 0;
const char kSceneFailureKey = 0;

// Gives the loaded scene its "[SceneLogic]" root and binds and enters the logic.
void AddSceneLogic(engine::Engine& engine, engine::Scene& loaded, const std::string& assetName,
                   const std::any& record) {
  engine::SceneObject& object = engine.CreateObject(std::string(SceneLogic::kObjectName));
  // The object is moved before the logic is initialized, so OnInit already runs inside the loaded
  // scene.
  engine.MoveGameObjectToScene(object, loaded);
  SceneLogic* logic = object.GetComponent<SceneLogic>();
  if (logic == nullptr) logic = &object.AddComponent<SceneLogic>();
  logic->SceneAssetName = assetName;
  // The handle is taken before OnInit because that call may destroy the logic; OnEnter is then
  // skipped. Otherwise it follows at once, without the delay Restart uses.
  engine::Handle<SceneLogic> alive(logic);
  logic->OnInit(record);
  if (SceneLogic* entered = alive.Get()) entered->OnEnter(record);
}
}  // namespace

void SceneLoadEventRegister::Start() {
  auto* bus = framework::GetComponent<framework::EventComponent>(engine());
  if (bus == nullptr) {
    engine().log().Warning("SceneLoadEventRegister: no event bus to subscribe to");
    return;
  }
  bus->Subscribe(framework::LoadSceneSuccessEventArgs::EventId(),
                 framework::EventHandler(&OnLoadSceneSuccess, &kSceneSuccessKey));
  bus->Subscribe(framework::LoadSceneUpdateEventArgs::EventId(),
                 framework::EventHandler(&OnLoadUpdate, &kSceneUpdateKey));
  bus->Subscribe(framework::LoadSceneFailureEventArgs::EventId(),
                 framework::EventHandler(&OnLoadSceneFailure, &kSceneFailureKey));
}

void SceneLoadEventRegister::OnLoadSceneSuccess(engine::Object*, framework::GameEventArgs& args) {
  // The cast is unchecked and relies on Start subscribing this handler under the matching event
  // id.
  auto& success = static_cast<framework::LoadSceneSuccessEventArgs&>(args);
  framework::SceneComponent* scenes = ClientApp::Get<framework::SceneComponent>();
  if (scenes == nullptr) return;
  engine::Engine& engine = scenes->engine();
  engine::Scene* loaded =
      engine.GetSceneByName(framework::SceneComponent::GetSceneName(success.SceneAssetName));
  // A scene file whose "name" differs from its file name: the manager knows it by its path.
  if (loaded == nullptr) loaded = scenes->GetScene(success.SceneAssetName);
  // A load never changes the active scene; the recorded one stays active.
  if (engine::Scene* active = engine.GetSceneByPath(SceneExtension::ActiveScenePath)) {
    // This comes before the callbacks, so a switch made by a Success function or a new logic is
    // not undone here.
    engine.SetActiveScene(*active);
  }
  // The local shared_ptr keeps the record alive while its own callback runs.
  if (auto event = SceneLoadEvent::From(success.UserData); event && event->Success) {
    event->Success(success.SceneAssetName, success.Duration, event->userData);
  } else if (SceneLuaData::From(success.UserData) && loaded != nullptr) {
    AddSceneLogic(engine, *loaded, success.SceneAssetName, success.UserData);
  }
}

void SceneLoadEventRegister::OnLoadUpdate(engine::Object*, framework::GameEventArgs& args) {
  auto& update = static_cast<framework::LoadSceneUpdateEventArgs&>(args);
  if (auto event = SceneLoadEvent::From(update.UserData); event && event->Update) {
    event->Update(update.SceneAssetName, update.Progress, event->userData);
  }
}

void SceneLoadEventRegister::OnLoadSceneFailure(engine::Object*, framework::GameEventArgs& args) {
  auto& failure = static_cast<framework::LoadSceneFailureEventArgs&>(args);
  // A failed load that carries a SceneLuaData record matches nothing here, so no logic is made or
  // told.
  if (auto event = SceneLoadEvent::From(failure.UserData); event && event->Failure) {
    event->Failure(failure.SceneAssetName, failure.ErrorMessage, event->userData);
  }
}

}  // namespace hearth
