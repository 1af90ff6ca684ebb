/*
 * Loads, switches, restarts and unloads scenes by name, and keeps ActiveScenePath in step with the
 * switch. Names become asset paths for the scene manager's queries, while the engine scene is
 * looked up by name first. A load only starts here, with the record attached;
 * SceneLoadEventRegister adds the logic once the load succeeds. The other operations that take a
 * name do nothing unless that scene is loaded. Logic callbacks can destroy objects, so the walks
 * go over handles collected beforehand.
 */
#include "host/scenes/scene_extension.h"

#include <vector>

#include "engine/asset_extensions.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/scene/scene_component.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/scenes/scene_logic.h"
#include "host/scenes/scene_lua_data.h"
#include "host/timers/timer_component.h"

namespace hearth {

namespace {
constexpr const char* kStartScene = "Assets/Game/Start";

// The scene's roots as handles: a logic's callbacks may destroy objects while the walk goes on.
std::vector<engine::Handle<engine::SceneObject>> SceneRoots(const engine::Scene& scene) {
  std::vector<engine::Handle<engine::SceneObject>> roots;
  for (engine::SceneObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
  return roots;
}

// The cameras among the object and its descendants (inactive ones included) tagged MainCamera.
std::vector<engine::Handle<engine::Camera>> SceneMainCameras(engine::SceneObject& root) {
  std::vector<engine::Handle<engine::Camera>> cameras;
  // The search must include inactive objects: a scene that was switched away from has its main
  // cameras off, and they have to be found again to be switched on.
  for (engine::Camera* camera : root.GetComponentsInChildren<engine::Camera>(true)) {
    if (camera->scene_object().CompareTag(SceneExtension::kMainCameraTag)) {
      cameras.emplace_back(camera);
    }
  }
  return cameras;
}

// The engine scene of that name; a scene file whose "name" differs from its file name is still
// found through the manager by its path.
engine::Scene* SceneNamed(framework::SceneComponent& scene, const std::string& SceneName) {
  if (engine::Scene* named = scene.engine().GetSceneByName(SceneName)) return named;
  return scene.GetScene(AssetUtility::GetScenePath(SceneName));
}
}  // namespace

std::string SceneExtension::ActiveScenePath = SceneExtension::StartScenePath();

std::string SceneExtension::StartScenePath() {
  return std::string(kStartScene) + engine::kSceneExtension;
}

// ActiveScenePath is static, so without this a new start in the same process would begin with the
// last scene's path.
void SceneExtension::ResetStatics() {
  ActiveScenePath = StartScenePath();
}

void SceneExtension::LoadSceneAddLogic(framework::SceneComponent& scene,
                                       const std::string& SceneName,
                                       std::shared_ptr<SceneLuaData> luaData) {
  const std::string path = AssetUtility::GetScenePath(SceneName);
  if (scene.SceneIsLoading(path)) {
    scene.engine().log().Error("{}{}", kSceneLoading, SceneName);
    return;
  }
  // The record travels inside the std::any as a shared_ptr. The success handler in
  // SceneLoadEventRegister reads it back through SceneLuaData::From and passes the same std::any
  // to the new logic.
  scene.LoadScene(path, std::any(std::move(luaData)));
}

void SceneExtension::SetActiveScene(framework::SceneComponent& scene,
                                    const std::string& SceneName) {
  if (!scene.SceneIsLoaded(AssetUtility::GetScenePath(SceneName))) return;
  engine::Engine& engine = scene.engine();
  // The outgoing scene is found by the recorded path and may be null, in which case just the
  // incoming half of the switch runs. Naming the scene that is already active runs both halves on
  // it: OnInActive, then OnActive.
  activeSceneChanged(scene, engine.GetSceneByPath(ActiveScenePath), SceneNamed(scene, SceneName));
}

void SceneExtension::activeSceneChanged(framework::SceneComponent& scene, engine::Scene* current,
                                        engine::Scene* next) {
  engine::Engine& engine = scene.engine();
  // A scene may go away while the logics run; the next one is looked up again by handle.
  const int next_handle = next != nullptr ? next->handle() : 0;
  // The outgoing half is skipped when there is no current scene or the manager no longer counts it
  // as loaded.
  if (current != nullptr && scene.SceneIsLoaded(current->path())) {
    for (const auto& handle : SceneRoots(*current)) {
      engine::SceneObject* root = handle.Get();
      if (root == nullptr) continue;
      if (auto* logic = root->GetComponent<SceneLogic>()) logic->OnInActive();
      // OnInActive may have destroyed this root, so the handle is asked again before the cameras
      // below it are searched.
      if ((root = handle.Get()) == nullptr) continue;
      for (const auto& camera : SceneMainCameras(*root)) {
        if (engine::Camera* c = camera.Get()) c->scene_object().SetActive(false);
      }
    }
  }
  // Handle 0 stands for no next scene. The pointer passed in is not used past this point, since
  // the callbacks above may have unloaded its scene.
  next = next_handle != 0 ? engine.GetSceneByHandle(next_handle) : nullptr;
  if (next != nullptr && next->isLoaded()) {
    for (const auto& handle : SceneRoots(*next)) {
      engine::SceneObject* root = handle.Get();
      if (root == nullptr) continue;
      if (auto* logic = root->GetComponent<SceneLogic>()) logic->OnActive();
      if ((root = handle.Get()) == nullptr) continue;
      for (const auto& camera : SceneMainCameras(*root)) {
        engine::Camera* c = camera.Get();
        if (c == nullptr) continue;
        c->scene_object().SetActive(true);
        scene.SetMainCamera(c);
      }
    }
    // OnActive can unload scenes too, hence one more lookup before the scene is made active.
    next = engine.GetSceneByHandle(next_handle);
  }
  // With no next scene left, the engine's active scene and ActiveScenePath keep their values,
  // although the current scene has been switched off by now.
  if (next == nullptr) return;
  engine.SetActiveScene(*next);
  ActiveScenePath = next->path();
  engine::Camera* main = scene.MainCamera();
  const engine::Screen& screen = engine.screen();
  // The test on width avoids a division by zero, and the comparison is strict: 1080x2400 gives
  // about 2.22 and gets size 8.5, while 1080x2160 gives exactly 2 and keeps the camera's size.
  if (main != nullptr && screen.width() > 0 &&
      static_cast<float>(screen.height()) / static_cast<float>(screen.width()) > kTallScreenRatio) {
    main->orthographicSize = kTallScreenOrthographicSize;
  }
}

void SceneExtension::Restart(framework::SceneComponent& scene, const std::string& SceneName,
                             std::shared_ptr<SceneLuaData> luaData) {
  if (!scene.SceneIsLoaded(AssetUtility::GetScenePath(SceneName))) return;
  engine::Scene* target = SceneNamed(scene, SceneName);
  if (target == nullptr) return;
  engine::Engine& engine = scene.engine();
  for (const auto& handle : SceneRoots(*target)) {
    engine::SceneObject* root = handle.Get();
    // Roots with another name are passed over even if they carry a SceneLogic, and the loop
    // returns after the first one replaced.
    if (root == nullptr || root->name() != SceneLogic::kObjectName) continue;
    SceneLogic* old = root->GetComponent<SceneLogic>();
    if (old == nullptr) continue;
    old->OnQuit(std::any());
    // If OnQuit destroyed the root, there is no object left to hold a new logic, so the restart
    // ends here.
    if ((root = handle.Get()) == nullptr) return;
    // The component is fetched again because OnQuit may have removed it already, which would leave
    // the old pointer dangling.
    if ((old = root->GetComponent<SceneLogic>()) != nullptr) engine.Destroy(*old, true);
    SceneLogic& fresh = root->AddComponent<SceneLogic>();
    // OnInit and the delayed OnEnter get the same record; the lambda's copy keeps it alive until
    // the timer lets go of it.
    const std::any record(luaData);
    fresh.OnInit(record);
    if (TimerComponent* timers = ClientApp::Get<TimerComponent>()) {
      timers->Add(kRestartEnterDelay, 0,
                  [logic = engine::Handle<SceneLogic>(&fresh), record](std::int32_t) {
                    // The logic may be gone when the timer fires, for example if the scene was
                    // unloaded within the 100 ms. The handle is then null and OnEnter is skipped.
                    if (SceneLogic* l = logic.Get()) l->OnEnter(record);
                    return false;
                  });
    }
    return;
  }
}

void SceneExtension::SafeUnloadScene(framework::SceneComponent& scene, const std::string& SceneName,
                                     std::any UserData) {
  const std::string path = AssetUtility::GetScenePath(SceneName);
  if (!scene.SceneIsLoaded(path)) return;
  engine::Engine& engine = scene.engine();
  if (engine::Scene* target = SceneNamed(scene, SceneName)) {
    for (const auto& handle : SceneRoots(*target)) {
      engine::SceneObject* root = handle.Get();
      if (root == nullptr) continue;
      if (SceneLogic* logic = root->GetComponent<SceneLogic>()) {
        logic->OnQuit(UserData);
        if ((logic = root->GetComponent<SceneLogic>()) != nullptr) engine.Destroy(*logic, true);
      }
    }
  }
  // The entities under the scene's roots go back to their groups before the scene goes away.
  if (engine::Scene* target = SceneNamed(scene, SceneName)) {
    framework::EntityComponent* entities = ClientApp::Get<framework::EntityComponent>();
    for (const auto& handle : SceneRoots(*target)) {
      engine::SceneObject* root = handle.Get();
      if (root == nullptr || entities == nullptr) continue;
      // Ids are collected before anything is hidden, because hiding moves entities out of the tree
      // being searched.
      std::vector<int> ids;
      for (framework::Entity* entity : root->GetComponentsInChildren<framework::Entity>(true)) {
        ids.push_back(entity->Id());
      }
      for (int id : ids) {
        // An earlier HideEntity may have taken this entity with it, so its presence is checked
        // just before the call.
        if (entities->HasEntity(id)) entities->HideEntity(id);
      }
    }
  }
  scene.UnloadScene(path, UserData);
  // Only the recorded path falls back to the start scene; no OnActive is called and no camera is
  // switched for it here.
  if (ActiveScenePath == path) ActiveScenePath = StartScenePath();
  // Assets are given back as their holders go; what scripts dropped goes with a full collection.
  if (LuaComponent* host = ClientApp::Get<LuaComponent>(); host != nullptr && host->Env()) {
    host->Env()->CollectGarbage();
  }
}

}  // namespace hearth
