/*
 * Turns the events of one scene into calls on its Lua script. OnInit finds the binding record,
 * binds the script's environment and fetches its callbacks; later hooks call those through
 * SceneCall, which skips the ones the script left out. The engine's Update passes frames on only
 * between enter and Clear and while not paused. A script reload goes through Rebind, which swaps
 * environment and callbacks but leaves the rest of the logic alone. OnQuit and OnDestroy both end
 * in Clear. The queries and the depth-of-field methods work without a bound script.
 */
#include "host/scenes/scene_logic.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_update_call.h"
#include "host/scenes/scene_lua_data.h"
#include "host/startup/pre_load_component.h"
#include "host/timers/timer_component.h"
#include "host/util/engine_extension.h"
#include "host/util/tween_utility.h"
#include "lua/error.h"
#include "lua/script_errors.h"
#include "lua/stack.h"

namespace hearth {

namespace {
// Calls a callback when the script defines it; a script error goes on, with its traceback, to
// whoever ran the hook (the engine, the event bus or a script), which reports it.
template <class F, class... A>
void SceneCall(const F& callback, A&&... args) {
  // A callback the script leaves out is no error here; OnInit is the one that must exist, and
  // SceneLogic::OnInit checks that itself.
  if (!callback) return;
  try {
    callback(std::forward<A>(args)...);
  } catch (const lua::Error& e) {
    throw ScriptCallbackError(e.Describe());
  }
}

// The record's userData as the script's callbacks receive it.
lua::Value SceneRecordData(const std::any& userData) {
  // Gives an empty value both for data without a record and for a record without userData, so a
  // caller that must tell them apart has to ask From itself.
  std::shared_ptr<SceneLuaData> record = SceneLuaData::From(userData);
  return record ? record->userData : lua::Value();
}

// Adds the object before its children, so a root A with children B and D, where B holds C, is
// visited as A, B, C, D. Active state is not looked at, which is what FindTag's includeInactive
// relies on.
void SceneCollectTagged(engine::SceneObject& object, std::string_view tag,
                        std::vector<engine::SceneObject*>& out) {
  if (object.CompareTag(tag)) out.push_back(&object);
  for (engine::Transform* child : object.transform().children()) {
    SceneCollectTagged(child->scene_object(), tag, out);
  }
}

constexpr engine::Vector3 kSceneDown{0, -1, 0};
}  // namespace

SceneLogic::~SceneLogic() = default;

// ---- binding and enter ---------------------------------------------------------------------

void SceneLogic::OnInit(const std::any& userData) {
  // Without a record nothing is bound: the callbacks stay empty and the later hooks that go
  // through SceneCall do nothing.
  std::shared_ptr<SceneLuaData> record = SceneLuaData::From(userData);
  if (!record) return;
  // Set before BindScript, so the data is in place before any code of the script can run.
  UserData = record->userData;
  BindScript(record->fn);
  FetchCallbacks();
  if (!luaOnInit) throw lua::Error(std::string(kNoOnInit) + record->fn);
  SceneCall(luaOnInit, record->userData);
}

void SceneLogic::BindScript(const std::string& fn) {
  LuaComponent* host = ClientApp::Get<LuaComponent>();
  lua::State* state = host != nullptr ? host->Env() : nullptr;
  // A missing host also ends here, since the state can only come from it; the lines below may
  // therefore dereference both.
  if (state == nullptr) throw lua::Error(std::string(ScriptEnvironment::kMissingScript) + fn);
  scriptEnv.Bind(*state, host->GetScripts(fn), fn, this);
  fn_ = fn;
  // The reload callback holds a handle instead of this, because the logic may be destroyed before
  // a reload arrives; Get then gives null and the reload is ignored.
  reload_.Bind(*host, LuaComponent::GameScriptKey(fn), [self = engine::Handle<SceneLogic>(this)] {
    if (SceneLogic* logic = self.Get()) logic->Rebind();
  });
}

void SceneLogic::Rebind() {
  // Clear leaves an unbound environment, so a scene that has quit is not bound again.
  if (!scriptEnv.bound()) return;
  // Copied before BindScript replaces the member: the copy is what a failed reload goes back to
  // and what OnReload receives after a successful one.
  const ScriptEnvironment old = scriptEnv;
  LuaComponent* host = ClientApp::Get<LuaComponent>();
  const std::string frame = fmt::format("SceneLogic '{}' reload", SceneName());
  try {
    BindScript(fn_);
  } catch (const lua::Error& e) {
    scriptEnv = old;  // the scene runs the version it had
    if (host != nullptr) host->errors().Report(frame, e);
    // Returning before FetchCallbacks keeps the old callbacks together with the old environment.
    return;
  }
  // From here the new version stays, even if its OnReload fails; that error is only reported.
  // OnInit and OnEnter are not run again, so carrying script state over is up to OnReload.
  FetchCallbacks();
  auto onReload = scriptEnv.Fetch<void(lua::Table)>(kOnReloadCallback);
  if (!onReload) return;
  try {
    onReload(old.table());
  } catch (const lua::Error& e) {
    if (host != nullptr) host->errors().Report(frame, e);
  }
}

// Replaces the whole set, so a callback that a reloaded script no longer defines becomes empty
// instead of still calling the old version. Needs a bound environment, hence the calls after
// BindScript.
void SceneLogic::FetchCallbacks() {
  luaOnInit = scriptEnv.Fetch<void(lua::Value)>("OnInit");
  luaOnEnter = scriptEnv.Fetch<void(lua::Value)>("OnEnter");
  luaOnPause = scriptEnv.Fetch<void()>("OnPause");
  luaOnRecover = scriptEnv.Fetch<void()>("OnRecover");
  luaOnInActive = scriptEnv.Fetch<void()>("OnInActive");
  luaOnActive = scriptEnv.Fetch<void()>("OnActive");
  luaOnUpdate = scriptEnv.Fetch<void(float, float)>("OnUpdate");
  luaOnQuit = scriptEnv.Fetch<void(lua::platform::ScriptUserData)>("OnQuit");
  luaOnRayHit = scriptEnv.Fetch<void(lua::Value, lua::Value)>("OnRayHit");
}

void SceneLogic::OnEnter(const std::any& userData) {
  // Set first, so the scene counts as entered, and its updates run, with or without a record, and
  // OnEnter already sees the flag.
  IsEnter = true;
  ApplySceneProfile();
  // The record is tested separately because SceneRecordData gives an empty value in both cases: a
  // record without userData still gets its OnEnter call, a load without a record does not.
  if (SceneLuaData::From(userData)) SceneCall(luaOnEnter, SceneRecordData(userData));
}

// Needs the camera object, its volume, the preload component and the profile asset; if one is
// missing, the volume keeps the profile it has.
void SceneLogic::ApplySceneProfile() {
  engine::SceneObject* cameraPos = engine().Find(kCameraPos);
  if (cameraPos == nullptr) return;
  engine::SceneObject* camera = EngineExtension::FindName(cameraPos, kCamera);
  auto* volume = camera != nullptr ? camera->GetComponent<engine::PostProcessVolume>() : nullptr;
  if (volume == nullptr) return;
  PreLoadComponent* preload = ClientApp::Get<PreLoadComponent>();
  if (preload == nullptr) return;
  // The profile is looked up by scene name among the preloaded assets: a scene named Town uses the
  // asset name Post_Town.
  const framework::AssetPtr asset = preload->GetAsset(
      AssetUtility::GetPostProcessProfilePath(std::string(kProfilePrefix) + SceneName()));
  const engine::PostProcessProfile* profile =
      asset != nullptr ? asset->post_process_profile() : nullptr;
  // The volume's own copy: tweening this scene's depth of field leaves the preloaded one alone.
  if (profile != nullptr) volume->SetProfileFrom(*profile);
}

// ---- the scene's life ----------------------------------------------------------------------

void SceneLogic::OnActive() {
  SceneCall(luaOnActive);
}

void SceneLogic::OnInActive() {
  SceneCall(luaOnInActive);
}

void SceneLogic::OnPause() {
  SceneCall(luaOnPause);
}

void SceneLogic::OnRecover() {
  SceneCall(luaOnRecover);
}

void SceneLogic::Pause(bool pause) {
  // Set before the callback, so a script that reads isPause in OnPause or OnRecover sees the new
  // state. The two hooks don't touch the flag, so calling OnPause directly does not stop the
  // updates.
  isPause = pause;
  if (pause) {
    OnPause();
  } else {
    OnRecover();
  }
}

void SceneLogic::Update() {
  if (!IsEnter || isPause || ClientApp::Get<LuaComponent>() == nullptr) return;
  engine::Time& time = engine().time();
  // The scaled time goes first and the unscaled second, matching elapseSeconds and
  // realElapseSeconds.
  OnUpdate(time.deltaTime(), time.unscaledDeltaTime());
}

void SceneLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  // The script may unload this scene from its update, destroying this logic: nothing of it is
  // touched after the call but through a handle.
  lua_State* L = luaOnUpdate.ref().state();
  engine::Logger& log = engine().log();
  const engine::Handle<SceneLogic> self(this);
  // Unlike SceneCall, this keeps a script error from travelling on: it is reported under a frame
  // that names the scene, or with "?" when the update destroyed the logic. The state and the log
  // were fetched beforehand for the same reason.
  try {
    CallScriptUpdate(luaOnUpdate.ref(), elapseSeconds, realElapseSeconds);
  } catch (const lua::Error& e) {
    const std::string frame =
        fmt::format("SceneLogic '{}' OnUpdate", self.IsNull() ? "?" : self->SceneName());
    if (lua::ScriptErrors* errors = lua::ScriptErrors::Of(L)) {
      errors->Report(frame, e);
    } else {
      log.Exception(fmt::format("{}: {}", frame, e.what()), e.traceback());
    }
  }
}

// The order matters: timers go first, so none outlives the script's own cleanup, and Clear comes
// last because it empties luaOnQuit. The script gets the unload's data as passed, not the userData
// of its record. If OnQuit throws, Clear is left to OnDestroy.
void SceneLogic::OnQuit(const std::any& userData) {
  DeleteTimers();
  SceneCall(luaOnQuit, lua::platform::ScriptUserData{userData});
  Clear();
}

void SceneLogic::DeleteTimers() {
  // The unscaled wheel, where they were created: the scaled wheel's timers with the same
  // serials (an entity's) go on.
  if (TimerComponent* timers = ClientApp::Get<TimerComponent>()) {
    for (int id : timerList) timers->DeleteUnscaled(id);
  }
  // Emptied even without a timer component, so a repeated call has nothing left to delete.
  timerList.clear();
}

// May run more than once, as after a quit the object's destruction calls it again; the second pass
// finds an unbound environment and empty callbacks.
void SceneLogic::Clear() {
  LuaComponent* host = ClientApp::Get<LuaComponent>();
  // Ends the reload subscription before the environment goes, so no reload binds a new one during
  // the teardown.
  reload_.Reset();
  if (host != nullptr) scriptEnv.Release();
  scriptEnv = ScriptEnvironment();
  IsEnter = false;
  luaOnEnter = {};
  luaOnPause = {};
  luaOnRecover = {};
  luaOnActive = {};
  luaOnInActive = {};
  luaOnUpdate = {};
  luaOnQuit = {};
  // Collects last, after the references above are dropped, so that what only they kept alive can
  // go in this pass.
  if (host != nullptr && host->Env() != nullptr) host->Env()->CollectGarbage();
}

void SceneLogic::OnDestroy() {
  Clear();
}

// ---- timers --------------------------------------------------------------------------------

int SceneLogic::CreateTimer(int delay, int cycle, TimerHelper::Handler handler) {
  TimerComponent* timers = ClientApp::Get<TimerComponent>();
  if (timers == nullptr) return -1;
  const int id = timers->AddUnscaled(delay, cycle, std::move(handler));
  // Recorded so that the quit can delete it. Without a timer component the method returns -1 and
  // records nothing.
  timerList.push_back(id);
  return id;
}

void SceneLogic::DeleteTimer(int id) {
  // The entry leaves the list too, so the quit does not delete the same id again.
  if (auto it = std::find(timerList.begin(), timerList.end(), id); it != timerList.end()) {
    timerList.erase(it);
  }
  if (TimerComponent* timers = ClientApp::Get<TimerComponent>()) timers->DeleteUnscaled(id);
}

// ---- the scene and its objects -------------------------------------------------------------

engine::Scene* SceneLogic::Scene() const {
  return scene_object().scene();
}

std::string SceneLogic::SceneName() const {
  const engine::Scene* scene = Scene();
  return scene != nullptr ? scene->name() : std::string();
}

bool SceneLogic::IsActive() const {
  const engine::Scene* scene = Scene();
  return scene != nullptr && engine().active_scene().name() == scene->name();
}

engine::SceneObject* SceneLogic::FindName(std::string_view name) const {
  const engine::Scene* scene = Scene();
  if (scene == nullptr) return nullptr;
  for (engine::SceneObject* root : scene->GetRootGameObjects()) {
    if (engine::SceneObject* found = EngineExtension::FindName(root, name)) return found;
  }
  return nullptr;
}

std::vector<engine::SceneObject*> SceneLogic::FindTag(std::string_view TagName,
                                                      bool includeInactive) const {
  std::vector<engine::SceneObject*> found;
  const engine::Scene* scene = Scene();
  if (scene == nullptr) return found;
  if (includeInactive) {
    for (engine::SceneObject* root : scene->GetRootGameObjects()) {
      SceneCollectTagged(*root, TagName, found);
    }
    return found;
  }
  // The engine's search covers other loaded scenes as well, hence the filter by scene; the walk
  // above needs none because it starts from this scene's own roots.
  for (engine::SceneObject* object : engine().FindGameObjectsWithTag(TagName)) {
    const engine::Scene* of = object->scene();
    if (of != nullptr && of->name() == scene->name()) found.push_back(object);
  }
  return found;
}

// ---- raycasts ------------------------------------------------------------------------------

bool SceneLogic::CastRay(engine::Vector3 origin, engine::Vector3 direction, int hitlayer,
                         engine::Vector3& point, engine::SceneObject** object) const {
  // One layer: the bit of hitlayer mod 32, as a shift of a 32-bit mask counts.
  const int mask = static_cast<int>(1u << (static_cast<unsigned>(hitlayer) & 31u));
  // For example, hitlayer 8 gives the mask 256, and 40 gives the same one because 40 & 31 is 8.
  // The argument is a layer number, not a mask.
  engine::RaycastHit hit;
  if (!engine().physics().Raycast(origin, direction, hit, kRayDistance, mask)) return false;
  // The outputs are written only on a hit, so callers set their defaults first. A hit without a
  // collider still returns true but with a null object, which GetTargetRayCast checks separately.
  point = hit.point;
  if (object != nullptr)
    *object = hit.collider != nullptr ? &hit.collider->scene_object() : nullptr;
  return true;
}

int SceneLogic::GetTargetRayCast(engine::Camera* camera, engine::Vector3 targetPosition,
                                 int hitlayer) const {
  if (camera == nullptr) return kNoEntity;
  const engine::Ray ray = camera->ScreenPointToRay(targetPosition);
  engine::Vector3 point(0);
  engine::SceneObject* object = nullptr;
  if (!CastRay(ray.origin, ray.direction, hitlayer, point, &object) || object == nullptr) {
    return kNoEntity;
  }
  // The entity is asked of the object that carries the hit collider.
  const auto* entity = object->GetComponent<framework::Entity>();
  return entity != nullptr ? entity->Id() : kNoEntity;
}

engine::Vector3 SceneLogic::GetPointRayCast(engine::Camera* camera, engine::Vector3 targetPosition,
                                            int hitlayer) const {
  if (camera == nullptr) return engine::Vector3(0);
  const engine::Ray ray = camera->ScreenPointToRay(targetPosition);
  engine::Vector3 point(0);
  if (!CastRay(ray.origin, ray.direction, hitlayer, point, nullptr)) return engine::Vector3(0);
  return point;
}

engine::Vector3 SceneLogic::GetScenePointRayCast(engine::Vector3 targetPosition,
                                                 int hitlayer) const {
  // With ground at height 0, a start at (3, 50, 4) gives (3, 0, 4); a start at height 150 finds
  // nothing within kRayDistance and gives the zero vector.
  engine::Vector3 point(0);
  if (!CastRay(targetPosition, kSceneDown, hitlayer, point, nullptr)) return engine::Vector3(0);
  return point;
}

// ---- depth of field ------------------------------------------------------------------------

std::shared_ptr<engine::DepthOfField> SceneLogic::DepthOfFieldOf(engine::SceneObject* camera) {
  if (camera == nullptr) return nullptr;
  auto* volume = camera->GetComponent<engine::PostProcessVolume>();
  if (volume == nullptr) volume = &camera->AddComponent<engine::PostProcessVolume>();
  const std::shared_ptr<engine::PostProcessProfile>& profile = volume->profile();
  if (!profile) return nullptr;
  // Requested on each call, so the setting exists before it is handed out. The shared pointer lets
  // a tween keep the setting beyond the life of the volume.
  profile->AddDepthOfField();
  return profile->shared_depth_of_field();
}

void SceneLogic::StartChangeDepth(engine::SceneObject* MainCamera, float svalue) {
  std::shared_ptr<engine::DepthOfField> setting = DepthOfFieldOf(MainCamera);
  if (!setting) return;
  setting->enabled = true;
  setting->aperture = svalue;
}

// Leaves enabled as it finds it, so the fade shows only if the effect is already on, as
// StartChangeDepth makes it. With svalue 2, evalue 8 and time 1.5 the aperture goes from 2 to 8 in
// 1.5 seconds and the effect is then switched off.
void SceneLogic::ChangeDepth(engine::SceneObject* MainCamera, float svalue, float evalue,
                             float time) {
  std::shared_ptr<engine::DepthOfField> setting = DepthOfFieldOf(MainCamera);
  if (!setting) return;
  setting->aperture = svalue;
  // One tween at a time: an earlier one would otherwise fight this one and switch the effect
  // off at its own end.
  tween.OnComplete(nullptr);
  tween.Kill(false);
  // Both lambdas hold the setting and not this, so they stay valid if the logic is destroyed while
  // the tween runs.
  tween = TweenUtility::TweenFloatValue(
      engine(), svalue, [setting](float value) { setting->aperture = value; }, evalue, time,
      [setting] { setting->enabled = false; });
}

void SceneLogic::EndChangeDepth(engine::SceneObject* MainCamera, float evalue) {
  std::shared_ptr<engine::DepthOfField> setting = DepthOfFieldOf(MainCamera);
  if (!setting) return;
  // The tween is stopped before the values are set, or its next step would overwrite evalue. The
  // fresh handle lets go of the killed tween.
  tween.OnComplete(nullptr);
  tween.Kill(false);
  tween = tween::TweenHandle();
  setting->enabled = false;
  setting->aperture = evalue;
}

}  // namespace hearth
