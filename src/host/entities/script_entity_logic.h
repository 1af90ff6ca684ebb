#pragma once
// What the two script-bound entity logics (EntityLogic and SkeletonEntityLogic) share: the binding
// of an entity instance to one Lua script run in a private environment, the forwarding of the
// entity manager's slots to the script's callbacks, and the services a script finds on `self`
// (scaled timers, a key-value store, child attachments, events, the animator state). Each logic
// adds its own callbacks and effects through the virtual steps below. Owns the environment, the
// callbacks, the timers it created and the per-show store; the binding record is shared with
// the script that showed the entity.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"
#include "engine/object.h"
#include "engine/types.h"
#include "framework/entity/entity_events.h"
#include "framework/entity/entity_logic.h"
#include "host/entities/entity_lua_data.h"
#include "host/entities/show_success_subscription.h"
#include "host/luahost/script_bindings.h"
#include "host/luahost/script_environment.h"
#include "host/luahost/script_update_call.h"
#include "host/timers/timer_helper.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/platform/ui_user_data_lua.h"
#include "lua/script_errors.h"
#include "lua/value.h"

namespace hearth {

namespace engine {
class Animator;
}

class ScriptEntityLogic : public framework::EntityLogic {
 public:
  explicit ScriptEntityLogic(engine::SceneObject& owner);
  ~ScriptEntityLogic() override;

  // Where a hidden entity waits: far away from anything a camera looks at.
  static constexpr engine::Vector3 kParkedPosition{-99999, -99999, -99999};
  // Appended to the scene object's name while the entity is hidden or recycled.
  static constexpr std::string_view kHiddenSuffix = "(hide)";
  static constexpr std::string_view kRecycledSuffix = "(recycle)";

  // The manager's slots.
  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  void OnHide(bool isShutdown, const std::any& userData) override;
  void OnAttached(framework::EntityLogic& childEntity, engine::Transform& parentTransform,
                  const std::any& userData) override;
  void OnDetached(framework::EntityLogic& childEntity, const std::any& userData) override;
  void OnAttachTo(framework::EntityLogic& parentEntity, engine::Transform& parentTransform,
                  const std::any& userData) override;
  void OnDetachFrom(framework::EntityLogic& parentEntity, const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  const void* UpdateData() const override { return &luaOnUpdate; }
  // The engine's.
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // Services for the script on `self`.
  int CreateTimer(int delay, int cycle, TimerHelper::Handler handler);
  void DeleteTimer(int id);
  void SetCustomData(const std::string& key, lua::Value value) {
    customData[key] = std::move(value);
  }
  lua::Value GetCustomData(const std::string& key) const;
  // Shows a script-less child entity and attaches it under the child transform path once shown.
  int AttachEntity(const std::string& EffectAssetName, const std::string& group,
                   const std::string& childName);
  // "OnEvent"'s first result; nil without one.
  lua::Value FireEvent(const std::string& eventName, lua::Value args);
  // The first clip playing on layer 0 of an enabled, active animator; "" otherwise.
  std::string GetCurrentAnimState() const;
  // Disposes the environment, releases the record and empties most callbacks.
  void Clear();

  std::shared_ptr<EntityLuaData> entityLuaData;
  std::map<std::string, lua::Value, std::less<>> customData;
  std::vector<int> WaitEntitysID;
  std::vector<int> timerList;
  engine::Vector3 InitScale{1};
  engine::Quaternion InitRotation{1, 0, 0, 0};
  engine::Handle<engine::Animator> _animator;

  const ScriptEnvironment& environment() const { return scriptEnv; }
  int EntityId() const;
  // False before the manager has made the entity and after it is gone.
  bool HasEntity() const;
  bool bound() const { return entityLuaData != nullptr; }

  // The asset's file name without folders and extension, as scene-object names carry it.
  static std::string AssetFileName(const std::string& assetName);

  // Raised when a script lacks the one required callback.
  static constexpr std::string_view kNoOnInit = "the entity script defines no OnInit: ";
  // The callback a reloaded script may define to take over what the old version held.
  static constexpr std::string_view kOnReload = kOnReloadCallback;

 protected:
  using DataCallback = lua::Function<void(lua::Value)>;
  using RequestCallback = lua::Function<void(lua::platform::ScriptUserData)>;
  using LinkCallback = lua::Function<void(framework::EntityLogic*, engine::Transform*,
                                          lua::platform::ScriptUserData)>;
  using UnlinkCallback =
      lua::Function<void(framework::EntityLogic*, lua::platform::ScriptUserData)>;

  // Runs the record's script in a fresh environment, fetches the callbacks and calls "OnInit";
  // throws lua::Error when the script is missing, fails, or has no "OnInit".
  void BindScriptEnv();
  // The steps of a binding after "OnInit", of a show after the record check, and of a hide's
  // effects, as each logic does them.
  // Runs the chunk with the logic under "self" as its own class, so the script finds its
  // methods.
  virtual void BindEnvironment(lua::State& state, const engine::Bytes* chunk,
                               const std::string& fn) = 0;
  virtual void FetchCallbacks() = 0;
  virtual void AfterBinding() = 0;
  virtual void AfterRecordCheck(const EntityLuaData& record) {}
  virtual void EndEffects() = 0;
  // True when the hide ends the effects before deleting the timers.
  virtual bool EndsEffectsBeforeTimers() const = 0;
  // The attached child, zeroed, for the logic's own follow-up.
  virtual void OnChildAttached(framework::Entity& child, const std::any& userData) {}
  template <class Sig>
  void FetchInto(lua::Function<Sig>& slot, std::string_view key) {
    slot = scriptEnv.Fetch<Sig>(key);
  }
  // The default callbacks' fetch, in the order both logics share up to "OnShow".
  void FetchCommonHead();
  // From "OnAttachTo" to "OnClick": the keys both kinds fetch after their own.
  void FetchCommonTail();

  // Calls a callback when the script defines it. A script error goes on to whoever ran the
  // hook (the entity manager, the engine), which logs it: its message then carries the Lua
  // traceback, which those layers know nothing of. The script errors' listeners hear of it.
  template <class F, class... A>
  static void Call(const F& callback, A&&... args) {
    if (!callback) return;
    try {
      callback(std::forward<A>(args)...);
    } catch (const lua::Error& e) {
      if (lua::ScriptErrors* errors = lua::ScriptErrors::Of(callback.ref()))
        errors->Note("EntityLogic callback", e.what());
      throw ScriptCallbackError(e.Describe());
    }
  }
  // The per-frame callbacks: an error is reported (counted when it repeats every frame) as
  // "<logic> '<entity>' <slot>" and the frame goes on.
  template <class F, class... A>
  void CallReported(std::string_view slot, const F& callback, A&&... args) {
    if (!callback) return;
    try {
      callback(std::forward<A>(args)...);
    } catch (const lua::Error& e) {
      ReportError(callback.ref(), slot, e);
    }
  }
  void ReportError(const lua::Ref& callback, std::string_view slot, const lua::Error& e);
  // Hot reload: runs the changed script in a fresh environment for this entity, keeping the
  // entity, its record (userData) and its store; callbacks and "OnReload" (with the old
  // environment) come from the new version, "OnInit" does not run again. The old version stays
  // when the new one fails.
  void Rebind();
  std::string FileName() const;

  ScriptEnvironment scriptEnv;
  DataCallback luaOnInit;
  DataCallback luaOnShow;
  RequestCallback luaOnHide;
  LinkCallback luaOnAttached;
  LinkCallback luaOnAttachTo;
  UnlinkCallback luaOnDetached;
  UnlinkCallback luaOnDetachFrom;
  lua::Function<void(float, float)> luaOnUpdate;
  lua::Function<void()> luaLateUpdate;
  lua::Function<void(std::string)> luaOnClick;
  lua::Ref luaOnEvent;

 private:
  // A show whose record names the bound script keeps the environment; another script rebinds.
  void ApplyRecord(const std::shared_ptr<EntityLuaData>& record);
  void Park();
  void DeleteTimers();
  void OnShown(framework::ShowEntitySuccessEventArgs& args);

  ShowSuccessSubscription showSuccess_;
  ScriptBinding reload_;
};

// The text a show's user data carries (a C++ string or a script string), if any.
std::optional<std::string> UserDataText(const std::any& userData);

}  // namespace hearth
