#pragma once
// The scene manager as a framework component: scenes loaded additively from ".scene" assets
// through the resource manager, together with the assets their objects name, and unloaded again.
// Owns the records of the scenes loading, loaded and unloading, and every asset reference their
// loads took; the engine owns the scenes and their objects.
//
// Rules a caller relies on:
// - A load always completes on a later frame: the scene asset, then every "Assets/..." text of
//   its objects' fields (Update and DependencyAsset events as each arrives), then the objects are
//   made in a new engine scene that does not become the active one, then Success once.
// - A load is refused (logged, Failure event, nothing else happens) for an empty name, no resource
//   manager, and a scene that is loaded, loading or unloading already.
// - A failed load (missing asset, a file that does not parse, an object that cannot be made)
//   leaves nothing behind: no engine scene, every asset reference it took given back; its
//   Failure event names the file (and the field, for a file that does not parse).
// - An unload completes on a later frame: the engine scene goes with its objects, the load's
//   asset references are given back, then UnloadSceneSuccess. An unload of a scene that is not
//   loaded (unknown, loading or unloading) is an UnloadSceneFailure (logged).
// - `priority` orders nothing: every load starts at once.
#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "framework/core/framework_component.h"
#include "framework/core/game_event_args.h"
#include "framework/resource/asset.h"

namespace hearth::engine {
class SceneFile;
}

namespace hearth::framework {

class SceneComponent final : public FrameworkComponent {
 public:
  explicit SceneComponent(engine::SceneObject& owner);
  ~SceneComponent() override;
  std::string_view type_name() const override { return "SceneComponent"; }

  // Loading and unloading ---------------------------------------------------------------
  void LoadScene(const std::string& sceneAssetName, std::any userData = {});
  void LoadScene(const std::string& sceneAssetName, int priority, std::any userData);
  void UnloadScene(const std::string& sceneAssetName, std::any userData = {});

  // Queries -----------------------------------------------------------------------------
  bool SceneIsLoaded(const std::string& sceneAssetName) const;
  bool SceneIsLoading(const std::string& sceneAssetName) const;
  bool SceneIsUnloading(const std::string& sceneAssetName) const;
  // In load order.
  std::vector<std::string> GetLoadedSceneAssetNames() const;
  // In request order.
  std::vector<std::string> GetLoadingSceneAssetNames() const;
  std::vector<std::string> GetUnloadingSceneAssetNames() const;
  // "Assets/Game/BuildResources/Scene/scene/Forest.scene" -> "Forest"; empty for a name that is
  // not "Assets/....scene".
  static std::string GetSceneName(std::string_view sceneAssetName);
  // The loaded engine scene of that asset; null when it is not loaded (or still unloading).
  engine::Scene* GetScene(const std::string& sceneAssetName) const;
  // The user data of the load that brought the scene in; empty when it is not loaded.
  const std::any& GetSceneUserData(const std::string& sceneAssetName) const;
  // Asset references the scene's load holds (the scene asset and what its objects name).
  int HeldAssetCount(const std::string& sceneAssetName) const;

  // The camera the game treats as its main one; null when none was set or it is gone.
  engine::Camera* MainCamera() const { return main_camera_.Get(); }
  void SetMainCamera(engine::Camera* camera) {
    main_camera_ = engine::Handle<engine::Camera>(camera);
  }

  void Update() override;
  void OnDestroy() override;

 private:
  struct Loading;
  struct Loaded {
    std::string asset_name;
    int scene_handle = 0;
    std::vector<AssetPtr> assets;  // the references the load took
    std::any user_data;
  };
  struct Unloading {
    Loaded scene;
    std::any user_data;
    std::int64_t asked_frame = 0;
  };

  Loading* FindLoading(const std::string& sceneAssetName, int serial) const;
  void OnSceneAssetLoaded(const std::string& sceneAssetName, int serial, const AssetPtr& asset);
  void OnDependencyLoaded(const std::string& sceneAssetName, int serial,
                          const std::string& dependency, const AssetPtr& asset);
  void OnAssetFailed(const std::string& sceneAssetName, int serial, const std::string& assetName,
                     const std::string& errorMessage);
  void LoadDependencies(Loading& loading);
  void CompleteLoad(Loading& loading);
  // Gives back what the load holds, forgets it, logs and fires the Failure event.
  void FailLoad(const std::string& sceneAssetName, const std::string& errorMessage);
  void Refuse(const std::string& sceneAssetName, const std::string& errorMessage,
              std::any userData);
  void FinishUnload(Unloading& unloading);
  // Scenes unloaded from the engine behind the manager's back: their references given back.
  void ForgetVanishedScenes();
  void ReleaseAssets(std::vector<AssetPtr>& assets);
  // Queued on the event bus; dropped (back to the reference pool) when there is no bus.
  void Fire(std::unique_ptr<GameEventArgs> args);

  std::vector<std::unique_ptr<Loading>> loading_;  // in request order
  std::vector<Loaded> loaded_;                     // in load order
  std::vector<Unloading> unloading_;               // in request order
  engine::Handle<engine::Camera> main_camera_;
  std::int64_t frame_ = 0;
  int load_serial_ = 0;
};

}  // namespace hearth::framework
