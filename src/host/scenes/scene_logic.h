#pragma once
// The logic of a scene a Lua script drives, on the scene's "[SceneLogic]" root object: binds the
// scene to the script of its SceneLuaData in a private environment and forwards the scene's life
// to the script (init, enter, active and inactive, pause and recover, the per-frame update, quit);
// applies the scene's post-processing profile at the enter; runs the scene's timers on the
// unscaled wheel; answers scene-scoped queries (find by name or tag, raycasts) and drives the
// camera's depth of field. Owns its environment, its callbacks, its timers and its tween.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/types.h"
#include "host/luahost/script_bindings.h"
#include "host/luahost/script_environment.h"
#include "host/timers/timer_helper.h"
#include "lua/function.h"
#include "lua/platform/ui_user_data_lua.h"
#include "lua/value.h"
#include "tween/tween_handle.h"

namespace hearth {

namespace engine {
class Camera;
class DepthOfField;
class PostProcessVolume;
class Scene;
class SceneObject;
}  // namespace engine

class SceneLuaData;

class SceneLogic : public engine::Behaviour {
 public:
  explicit SceneLogic(engine::SceneObject& owner) : Behaviour(owner) {}
  ~SceneLogic() override;

  // Names and limits scripts and content rely on; part of the interface.
  static constexpr std::string_view kObjectName = "[SceneLogic]";
  static constexpr std::string_view kCameraPos = "CameraPos";
  static constexpr std::string_view kCamera = "Camera";
  static constexpr std::string_view kProfilePrefix = "Post_";
  static constexpr float kRayDistance = 100;
  static constexpr std::string_view kNoOnInit = "SceneLogic: the script defines no OnInit: ";
  // GetTargetRayCast when nothing is hit, or the hit object carries no framework entity.
  static constexpr int kNoEntity = -1;

  // The host's hooks, in slot order. OnInit and OnEnter take the load's user data and do their
  // script work only when it is a SceneLuaData; OnQuit takes the unload's (empty on a restart).
  virtual void OnInit(const std::any& userData);
  virtual void OnEnter(const std::any& userData);
  virtual void StartChangeDepth(engine::SceneObject* MainCamera, float svalue);
  virtual void ChangeDepth(engine::SceneObject* MainCamera, float svalue, float evalue, float time);
  virtual void EndChangeDepth(engine::SceneObject* MainCamera, float evalue);
  virtual void OnActive();
  virtual void OnInActive();
  virtual void OnPause();
  virtual void OnRecover();
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
  virtual void OnQuit(const std::any& userData);

  // The engine's.
  void Update() override;
  void OnDestroy() override;

  // For scripts.
  bool IsPause() const { return isPause; }
  // The scene holding the logic's object (null only while the object moves between scenes).
  engine::Scene* Scene() const;
  std::string SceneName() const;
  // The engine's active scene has the scene's name.
  bool IsActive() const;
  // Sets isPause and notifies, even without a change.
  void Pause(bool pause);
  int CreateTimer(int delay, int cycle, TimerHelper::Handler handler);
  void DeleteTimer(int id);
  // The first object of the scene named `name`, roots in order, each walked depth first,
  // inactive ones included; null when none.
  engine::SceneObject* FindName(std::string_view name) const;
  // The scene's objects tagged `TagName`: with includeInactive every one in walk order,
  // otherwise the engine's active ones that belong to this scene (by scene name).
  std::vector<engine::SceneObject*> FindTag(std::string_view TagName, bool includeInactive) const;
  // The framework entity under a screen point, within 100 units on the single layer hitlayer
  // (mod 32); kNoEntity when nothing is hit or the hit object is no entity.
  int GetTargetRayCast(engine::Camera* camera, engine::Vector3 targetPosition, int hitlayer) const;
  // The world point under a screen point, or the zero vector.
  engine::Vector3 GetPointRayCast(engine::Camera* camera, engine::Vector3 targetPosition,
                                  int hitlayer) const;
  // The ground point straight below a world position, or the zero vector.
  engine::Vector3 GetScenePointRayCast(engine::Vector3 targetPosition, int hitlayer) const;
  // Drops the binding (environment, callbacks), leaves the entered state and collects the host
  // runtime's garbage in full.
  void Clear();

  const ScriptEnvironment& environment() const { return scriptEnv; }

  bool IsEnter = false;
  bool isPause = false;
  ScriptEnvironment scriptEnv;
  lua::Function<void(lua::Value)> luaOnInit;
  lua::Function<void(lua::Value)> luaOnEnter;
  lua::Function<void(lua::platform::ScriptUserData)> luaOnQuit;
  lua::Function<void()> luaOnPause;
  lua::Function<void()> luaOnRecover;
  lua::Function<void()> luaOnActive;
  lua::Function<void()> luaOnInActive;
  lua::Function<void(float, float)> luaOnUpdate;
  lua::Function<void(lua::Value, lua::Value)> luaOnRayHit;
  tween::TweenHandle tween;
  lua::Value UserData;
  std::string SceneAssetName;
  std::vector<int> timerList;

 private:
  std::string fn_;  // the bound script, for a reload
  ScriptBinding reload_;
  void BindScript(const std::string& fn);
  // Hot reload: the changed script runs in a fresh environment for this scene, keeping the logic,
  // its UserData, timers and state; callbacks and "OnReload" (with the old environment) come from
  // the new version. The old version stays when the new one fails.
  void Rebind();
  void FetchCallbacks();
  void ApplySceneProfile();
  void DeleteTimers();
  // The camera object's depth-of-field setting (volume added when missing), or null when the
  // object is missing or its volume has no profile.
  std::shared_ptr<engine::DepthOfField> DepthOfFieldOf(engine::SceneObject* camera);
  // The ray's hit on the single layer within the distance limit.
  bool CastRay(engine::Vector3 origin, engine::Vector3 direction, int hitlayer,
               engine::Vector3& point, engine::SceneObject** object) const;
};

}  // namespace hearth
