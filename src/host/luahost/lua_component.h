#pragma once
// The game's one Lua environment: owns the state and the in-memory script store, serves
// `require` from the store (a module "a.b" is "a/b", then "a/b/init"), ends the run through
// ClientApp.Quit when a script calls os.exit, runs the main script, collects garbage at an
// interval, carries script events over the event bus, and forwards focus, pause, quit and log lines
// to scripts.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/bytes.h"
#include "framework/core/event_pool.h"
#include "framework/core/framework_component.h"
#include "lua/function.h"
#include "lua/state.h"
#include "lua/value.h"

namespace hearth {

namespace framework {
class EventComponent;
}

class LuaComponent final : public framework::FrameworkComponent {
 public:
  using ScriptHandler = lua::Function<void(lua::Value)>;

  explicit LuaComponent(engine::SceneObject& owner);
  ~LuaComponent() override;
  std::string_view type_name() const override { return "LuaComponent"; }

  float m_LastOperationElapse = 0;
  float m_UnloadUnusedAssetsInterval = 60;

  // The environment, or nullptr when it could not be created or was dropped.
  lua::State* Env() const { return lua_.get(); }
  // Shared so script-bound objects can keep the state alive while they release their tables.
  const std::shared_ptr<lua::State>& shared_env() const { return lua_; }

  void AddScripts(const std::string& AssetName, engine::Bytes bytes);
  // The stored bytes for module `fn` ("a.b.c" is "a/b/c"), or nullptr.
  const engine::Bytes* GetScripts(const std::string& fn) const;
  const engine::Bytes* GetLaunchScripts(const std::string& fn) const;
  std::size_t script_count() const { return m_Scripts.size(); }

  void InitLua();
  void InitLaunchLua();
  // From here on `require` finds modules only in package.preload and the store: shipped games
  // run what their packs delivered, nothing from the disk.
  void RestrictRequireToStore();
  // os.exit: quits as ClientApp.Quit does, with `exitCode`, at the end of the frame; the
  // interpreter and the process go on until then.
  void Exit(int exitCode);
  // Requires the module and picks up the log handler; a script error propagates as lua::Error.
  void StartLua(const std::string& fileName);
  void StartLaunchLua(const std::string& fileName);

  void Subscribe(std::int32_t EventID, const ScriptHandler& handler);
  void UnSubscribe(std::int32_t EventID, const ScriptHandler& handler);
  void Fire(std::int32_t EventId, lua::Value UserData);
  std::size_t subscriber_count(std::int32_t EventID) const;

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  using KeyOf = std::string (*)(std::string_view module_path);
  // A `require` loader serving the store under the keys `key_of` spells, logging each request.
  void AddStoreLoader(const char* log_prefix, KeyOf key_of);
  void ReplaceOsExit();
  void Require(const std::string& fileName);
  void Dispatch(framework::GameEventArgs& args);
  void OnLogMessage(const std::string& message, const std::string& stack_trace, int type);

  std::shared_ptr<lua::State> lua_;
  engine::Handle<framework::EventComponent> m_EventComponent;
  std::unordered_map<std::string, engine::Bytes> m_Scripts;
  lua::Function<void(std::string, std::string, int)> luaOnLogMessageReceived;
  std::map<std::int32_t, std::vector<ScriptHandler>> eventPool;
  framework::EventHandler dispatcher_;
  int log_token_ = 0;
};

}  // namespace hearth
