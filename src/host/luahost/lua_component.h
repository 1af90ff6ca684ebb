#pragma once
// The game's one Lua environment: owns the state and the in-memory script store, serves
// `require` from the store (a module "a.b" is "a/b", then "a/b/init"), ends the run through
// ClientApp.Quit when a script calls os.exit, runs the main script, collects garbage at an
// interval, carries script events over the event bus, and forwards focus, pause, quit and log lines
// to scripts. Reports script errors through one reporter (lua::ScriptErrors) and, during
// development, reloads changed scripts (WatchScripts) and rebinds the objects bound to them.
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/bytes.h"
#include "engine/result.h"
#include "framework/core/event_pool.h"
#include "framework/core/framework_component.h"
#include "host/luahost/script_bindings.h"
#include "host/luahost/script_contract.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/script_errors.h"
#include "lua/state.h"
#include "lua/value.h"

namespace hearth {

namespace framework {
class EventComponent;
}
class ScriptWatcher;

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

  // Where script errors go: once each with frame and traceback, repeats counted.
  lua::ScriptErrors& errors() { return *errors_; }
  // Calls the global function when the script defines one; an error is reported as
  // "global <name>".
  template <class... A>
  void CallGlobalReported(std::string_view name, A&&... args);

  // The store keys of module `fn` as a game and as a launch script.
  static std::string GameScriptKey(const std::string& fn);
  static std::string LaunchScriptKey(const std::string& fn);

  // Hot reload. The objects bound to each script, for rebinding.
  ScriptBindings& bindings() { return bindings_; }
  // Replaces the stored script `key` when the new text compiles (the message naming file and line
  // otherwise, and the old version stays): a module that was required is required again, then
  // every object bound to the script is rebound. Returns the objects rebound.
  Result<int> ReloadScript(const std::string& key, engine::Bytes bytes);
  // Turns a watched file's bytes into the script's text (script containers are decrypted), or
  // says why it cannot.
  using ScriptDecoder = std::function<Result<engine::Bytes>(const engine::Bytes&)>;
  // From now on, once a frame, a changed file below `folder` replaces the stored script
  // `key_prefix` + its relative path ("a/b.bytes"), through `decode` when given. Logs and returns
  // false when it cannot watch.
  bool WatchScripts(const std::filesystem::path& folder, const std::string& key_prefix,
                    ScriptDecoder decode = {});
  bool watching() const { return watcher_ != nullptr; }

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
  void PollWatcher();
  void ReloadChangedFile(const std::string& path, bool removed);
  // Clears package.loaded for the module of `key` and requires it again when it was loaded.
  void RequireAgain(const std::string& key);

  std::unique_ptr<lua::ScriptErrors> errors_;
  std::shared_ptr<lua::State> lua_;
  ScriptBindings bindings_;
  std::unique_ptr<ScriptWatcher> watcher_;
  std::string watch_prefix_;
  ScriptDecoder watch_decode_;
  // The text of a file whose last edit did not compile, so the same text is not reported again.
  std::map<std::string, engine::Bytes> refused_;
  engine::Handle<framework::EventComponent> m_EventComponent;
  std::unordered_map<std::string, engine::Bytes> m_Scripts;
  lua::Function<void(std::string, std::string, int)> luaOnLogMessageReceived;
  std::map<std::int32_t, std::vector<ScriptHandler>> eventPool;
  framework::EventHandler dispatcher_;
  int log_token_ = 0;
};

template <class... A>
void LuaComponent::CallGlobalReported(std::string_view name, A&&... args) {
  try {
    ScriptContract::CallGlobal(lua_.get(), name, std::forward<A>(args)...);
  } catch (const lua::Error& e) {
    errors_->Report(fmt::format("global {}", name), e);
  }
}

}  // namespace hearth
