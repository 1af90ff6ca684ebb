/*
 * Connects an entity of the framework's manager to a Lua module: the manager's slots run the
 * framework's own step and then the matching script callback. A show or init carries an
 * EntityLuaData record; its module name selects the script, BindScriptEnv builds the environment
 * and fetches the callbacks, and its user data goes to them. Timers, custom data and children
 * waiting to be attached belong to the entity, and the hide ends the timers and empties the custom
 * data. Attaching a child takes two steps, AttachEntity and later OnShown, joined by the child's
 * id.
 */
#include "host/entities/script_entity_logic.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/entity/entity_group.h"
#include "host/app/client_app.h"
#include "host/entities/entity_extension.h"
#include "host/luahost/lua_component.h"
#include "host/timers/timer_component.h"
#include "lua/error.h"
#include "lua/stack.h"

namespace hearth {

// any_cast matches the exact type, so only a std::string or a Lua string counts as text. A Lua
// number or an empty any gives nullopt, without a conversion.
std::optional<std::string> UserDataText(const std::any& userData) {
  if (const auto* text = std::any_cast<std::string>(&userData)) return *text;
  if (const auto* value = std::any_cast<lua::Value>(&userData);
      value != nullptr && value->type() == LUA_TSTRING) {
    return value->As<std::string>();
  }
  return std::nullopt;
}

ScriptEntityLogic::ScriptEntityLogic(engine::SceneObject& owner)
    : EntityLogic(owner),
      showSuccess_([self = engine::Handle<ScriptEntityLogic>(this)](
                       framework::ShowEntitySuccessEventArgs& args) {
        // The handler holds a handle and not a plain this, so an event that arrives after the
        // logic was destroyed finds null and does nothing.
        if (ScriptEntityLogic* logic = self.Get()) logic->OnShown(args);
      }) {}

ScriptEntityLogic::~ScriptEntityLogic() = default;

// Drops the directories and the last extension: "Effects/Fire.prefab" gives "Fire", and
// "Effects/Fire.big.prefab" gives "Fire.big".
std::string ScriptEntityLogic::AssetFileName(const std::string& assetName) {
  return std::filesystem::path(assetName).stem().string();
}

std::string ScriptEntityLogic::FileName() const {
  return AssetFileName(entity().EntityAssetName());
}

int ScriptEntityLogic::EntityId() const {
  return entity().Id();
}

// entity() reports a destroyed entity by throwing, so this turns the exception into a plain answer
// for callers such as OnApplicationQuit.
bool ScriptEntityLogic::HasEntity() const {
  try {
    entity();
    return true;
  } catch (const engine::DestroyedObjectError&) {
    return false;
  }
}

// ---- binding -------------------------------------------------------------------------------

void ScriptEntityLogic::BindScriptEnv() {
  // entityLuaData must be set before this runs, since its fn selects the module and appears in the
  // errors. The old environment goes first, so nothing of an earlier script is left in it.
  scriptEnv.Release();
  LuaComponent* host = ClientApp::Get<LuaComponent>();
  lua::State* state = host != nullptr ? host->Env() : nullptr;
  if (state == nullptr) {
    throw lua::Error(std::string(ScriptEnvironment::kMissingScript) + entityLuaData->fn);
  }
  BindEnvironment(*state, host->GetScripts(entityLuaData->fn), entityLuaData->fn);
  FetchCallbacks();
  // OnInit is the one callback a module must have. The test has to follow FetchCallbacks, which
  // fills luaOnInit.
  if (!luaOnInit) throw lua::Error(std::string(kNoOnInit) + entityLuaData->fn);
  Call(luaOnInit, entityLuaData->userData);
  AfterBinding();
}

void ScriptEntityLogic::FetchCommonHead() {
  FetchInto(luaOnInit, "OnInit");
  FetchInto(luaOnAttached, "OnAttached");
  FetchInto(luaOnHide, "OnHide");
  FetchInto(luaOnShow, "OnShow");
}

void ScriptEntityLogic::FetchCommonTail() {
  FetchInto(luaOnAttachTo, "OnAttachTo");
  FetchInto(luaOnDetached, "OnDetached");
  FetchInto(luaOnDetachFrom, "OnDetachFrom");
  FetchInto(luaOnUpdate, "OnUpdate");
  // Kept as a raw reference and not as a typed callback, because FireEvent checks its type itself
  // and accepts any number of results.
  luaOnEvent = scriptEnv.Fetch<void()>("OnEvent").ref();
  FetchInto(luaLateUpdate, "LateUpdate");
  FetchInto(luaOnClick, "OnClick");
}

void ScriptEntityLogic::Clear() {
  scriptEnv.Release();
  // The record is shared, so whoever else holds it sees its fields reset too. It must be emptied
  // before the pointer is dropped.
  if (entityLuaData) entityLuaData->Release();
  entityLuaData.reset();
  luaOnInit = {};
  luaOnShow = {};
  luaOnHide = {};
  luaOnAttached = {};
  luaOnAttachTo = {};
  luaOnDetached = {};
  luaOnDetachFrom = {};
  luaOnUpdate = {};
  luaOnClick = {};
}

// ---- the manager's slots -------------------------------------------------------------------

void ScriptEntityLogic::OnInit(const std::any& userData) {
  EntityLogic::OnInit(userData);
  std::shared_ptr<EntityLuaData> record = EntityLuaData::From(userData);
  // Without a record the entity stays unbound for now; a later show that brings one binds it
  // through ApplyRecord.
  if (!record) return;
  entityLuaData = std::move(record);
  BindScriptEnv();
}

void ScriptEntityLogic::OnShow(const std::any& userData) {
  EntityLogic::OnShow(userData);
  scene_object().set_name(FileName() + "[" + std::to_string(EntityId()) + "]");
  std::shared_ptr<EntityLuaData> record = EntityLuaData::From(userData);
  if (!record) return;
  ApplyRecord(record);
  // Gets the new record and not entityLuaData: when the module is unchanged, ApplyRecord keeps the
  // old record and copies only userData, so the new pos is found only here.
  AfterRecordCheck(*record);
  Call(luaOnShow, entityLuaData->userData);
}

void ScriptEntityLogic::ApplyRecord(const std::shared_ptr<EntityLuaData>& record) {
  // A first record or another module means a full rebind, which already calls OnInit, hence the
  // early return. Clear empties the old record, but never the new one: if both were the same
  // object, their fn would be equal and this branch would not be taken.
  if (!entityLuaData || record->fn != entityLuaData->fn) {
    Clear();
    entityLuaData = record;
    BindScriptEnv();
    return;
  }
  // With the same module the environment and its state are kept, and OnInit runs again only for
  // different user data. Showing "ui.hp" with 5, then 5, then 8 calls OnInit for the first and
  // third show.
  if (!(record->userData == entityLuaData->userData)) {
    entityLuaData->userData = record->userData;
    Call(luaOnInit, entityLuaData->userData);
  }
}

void ScriptEntityLogic::OnHide(bool isShutdown, const std::any& userData) {
  // An object about to be destroyed skips the whole hide, the script's OnHide included.
  if (destroy_pending()) return;
  scene_object().set_name(FileName() + "[" + std::to_string(EntityId()) + "]" +
                          std::string(kHiddenSuffix));
  showSuccess_.Unsubscribe();
  Park();
  // Exactly one of the two EndEffects calls runs; the virtual-style choice only decides whether it
  // comes before or after the timers are deleted.
  if (EndsEffectsBeforeTimers()) EndEffects();
  DeleteTimers();
  if (!EndsEffectsBeforeTimers()) EndEffects();
  customData.clear();
  // Runs after the cleanup, so the script's OnHide finds the stored custom data gone and its
  // timers deleted. The framework's own hide step comes last, unlike in the other slots.
  Call(luaOnHide, lua::platform::ScriptUserData{userData});
  EntityLogic::OnHide(isShutdown, userData);
}

void ScriptEntityLogic::Park() {
  engine::Transform& transform = scene_object().transform();
  if (framework::EntityGroup* group = entity().EntityGroup()) {
    transform.SetParent(&group->Helper().transform());
  }
  transform.set_position(kParkedPosition);
  // Local scale is relative to the parent, so it is written after the move under the group's root.
  // An entity without a group keeps its parent.
  transform.set_localScale(InitScale);
  transform.set_rotation(InitRotation);
}

void ScriptEntityLogic::DeleteTimers() {
  if (TimerComponent* timers = ClientApp::Get<TimerComponent>()) {
    for (int id : timerList) timers->Delete(id);
  }
  timerList.clear();
}

// In the attach and detach slots the framework updates first, so the script callback already sees
// the new state. The user data is wrapped in ScriptUserData to cross into Lua.
void ScriptEntityLogic::OnAttached(framework::EntityLogic& childEntity,
                                   engine::Transform& parentTransform, const std::any& userData) {
  EntityLogic::OnAttached(childEntity, parentTransform, userData);
  Call(luaOnAttached, &childEntity, &parentTransform, lua::platform::ScriptUserData{userData});
}

void ScriptEntityLogic::OnDetached(framework::EntityLogic& childEntity, const std::any& userData) {
  EntityLogic::OnDetached(childEntity, userData);
  Call(luaOnDetached, &childEntity, lua::platform::ScriptUserData{userData});
}

void ScriptEntityLogic::OnAttachTo(framework::EntityLogic& parentEntity,
                                   engine::Transform& parentTransform, const std::any& userData) {
  EntityLogic::OnAttachTo(parentEntity, parentTransform, userData);
  Call(luaOnAttachTo, &parentEntity, &parentTransform, lua::platform::ScriptUserData{userData});
}

void ScriptEntityLogic::OnDetachFrom(framework::EntityLogic& parentEntity,
                                     const std::any& userData) {
  EntityLogic::OnDetachFrom(parentEntity, userData);
  Call(luaOnDetachFrom, &parentEntity, lua::platform::ScriptUserData{userData});
}

void ScriptEntityLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  EntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
  CallScriptUpdate(luaOnUpdate.ref(), elapseSeconds, realElapseSeconds);
}

void ScriptEntityLogic::LateUpdate() {
  Call(luaLateUpdate);
}

void ScriptEntityLogic::OnDestroy() {
  Clear();
}

void ScriptEntityLogic::OnApplicationQuit() {
  // EntityId would throw for a destroyed entity, hence the check. The hide is requested before
  // Clear, while the script's callbacks are still bound.
  if (HasEntity()) EntityExtension::SafeHideEntity(EntityId());
  Clear();
}

// ---- services ------------------------------------------------------------------------------

int ScriptEntityLogic::CreateTimer(int delay, int cycle, TimerHelper::Handler handler) {
  TimerComponent* timers = ClientApp::Get<TimerComponent>();
  // Without a timer component nothing is recorded, and -1 tells the caller that no timer exists.
  if (timers == nullptr) return -1;
  const int id = timers->Add(delay, cycle, std::move(handler));
  timerList.push_back(id);
  return id;
}

void ScriptEntityLogic::DeleteTimer(int id) {
  // Taking the id off the list keeps the next hide from deleting it a second time.
  if (auto it = std::find(timerList.begin(), timerList.end(), id); it != timerList.end()) {
    timerList.erase(it);
  }
  if (TimerComponent* timers = ClientApp::Get<TimerComponent>()) timers->Delete(id);
}

lua::Value ScriptEntityLogic::GetCustomData(const std::string& key) const {
  auto it = customData.find(key);
  return it != customData.end() ? it->second : lua::Value();
}

lua::Value ScriptEntityLogic::FireEvent(const std::string& eventName, lua::Value args) {
  // A module without an OnEvent function is allowed and gives nil. Of several results only the
  // first is returned, so (5, "x") gives 5.
  if (!luaOnEvent.valid() || luaOnEvent.type() != LUA_TFUNCTION) return {};
  std::vector<lua::Value> results = luaOnEvent.Call<std::vector<lua::Value>>(eventName, args);
  return results.empty() ? lua::Value() : results.front();
}

std::string ScriptEntityLogic::GetCurrentAnimState() const {
  const engine::Animator* animator = _animator.Get();
  // A disabled animator or an inactive object counts as playing nothing. Below, entries without a
  // clip are passed over until one has a name to give.
  if (animator == nullptr || !animator->enabled() ||
      !animator->scene_object().activeInHierarchy()) {
    return {};
  }
  for (const engine::AnimatorClipInfo& info : animator->GetCurrentAnimatorClipInfo(0)) {
    if (info.clip) return info.clip->name();
  }
  return {};
}

int ScriptEntityLogic::AttachEntity(const std::string& EffectAssetName, const std::string& group,
                                    const std::string& childName) {
  showSuccess_.Subscribe();
  framework::EntityComponent* entities = ClientApp::Get<framework::EntityComponent>();
  if (entities == nullptr) return 0;
  // The child's transform path travels as the user data of the show, and OnShown reads it back
  // with UserDataText. No extra table from id to path is needed.
  const int id =
      EntityExtension::ShowEmptyEntity(*entities, EffectAssetName, group, std::any(childName));
  WaitEntitysID.push_back(id);
  return id;
}

void ScriptEntityLogic::OnShown(framework::ShowEntitySuccessEventArgs& args) {
  framework::Entity* child = args.Entity.Get();
  if (child == nullptr) return;
  // The event reports other entities too, so only ids on the waiting list are handled. With 7 and
  // 9 waiting, the event for 9 leaves 7 and the subscription stays; the event for 7 empties the
  // list and ends it.
  auto it = std::find(WaitEntitysID.begin(), WaitEntitysID.end(), child->Id());
  if (it == WaitEntitysID.end()) return;
  WaitEntitysID.erase(it);
  if (framework::EntityComponent* entities = ClientApp::Get<framework::EntityComponent>()) {
    const std::optional<std::string> path = UserDataText(args.UserData);
    entities->AttachEntity(child->Id(), EntityId(), path.value_or(std::string()));
  }
  engine::Transform& transform = child->scene_object().transform();
  // Set after attaching, so the zeros are relative to the new parent and the child sits exactly on
  // it.
  transform.set_localPosition(engine::Vector3(0));
  transform.set_localEulerAngles(engine::Vector3(0));
  if (WaitEntitysID.empty()) showSuccess_.Unsubscribe();
  OnChildAttached(*child, args.UserData);
}

}  // namespace hearth
