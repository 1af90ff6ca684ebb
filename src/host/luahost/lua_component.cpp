/*
 * Owns the Lua state and connects it with the application. Script bytes are put in a store by key,
 * loaders let `require` find modules there, and StartLua or StartLaunchLua runs the first module.
 * Events travel from Fire through the framework's bus back to Dispatch, which calls the script
 * handlers. An optional folder watcher feeds changed files through the same store, and Update also
 * collects Lua garbage at intervals. The error reporter is shared with the state by plain pointer,
 * so it is detached before the component goes.
 */
#include "host/luahost/lua_component.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/files.h"
#include "engine/replay/recording.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/resource/resource_component.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/app/startup_timings.h"
#include "host/luahost/lua_events.h"
#include "host/luahost/script_api.h"
#include "host/luahost/script_contract.h"
#include "host/luahost/script_watcher.h"
#include "lua/argument_error.h"
#include "lua/error.h"
#include "lua/rapidjson_module.h"

namespace hearth {

namespace {
// Log lines scripts and players see; part of the interface, quoted word for word.
constexpr const char* kCreateFailed = "创建lua虚拟机失败";
constexpr const char* kLoaderLog = "fn: ";
constexpr const char* kLaunchLoaderLog = "LaunchLoader.fn: ";
constexpr const char* kJsonModule = "rapidjson";
// The module name travels as an argument, never spliced into source, so no name can change
// what the chunk does.
constexpr const char* kRequireChunk = "local name = ...\nrequire(name)\n";
constexpr const char* kRequireChunkName = "chunk";
// A package's module may be its folder's init script, tried after the module's own name.
constexpr const char* kInitModule = "/init";
// Gives a package's init script its own chunk name, "@ui.init" for package "ui", the same name
// ReloadScript derives from its store key.
constexpr const char* kInitChunkSuffix = ".init";
// os.exit's codes for true and false, as the C library's EXIT_SUCCESS and EXIT_FAILURE.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
// The expected types, named in the error when os.exit gets something else.
constexpr const char* kExitCodeTypes = "boolean or integer";

// Hot reload's log lines.
constexpr const char* kReloadLog = "script reload: ";
constexpr std::string_view kScriptExtension = ".bytes";
constexpr std::string_view kGameScriptFolder = "Lua/";
constexpr std::string_view kLaunchScriptFolder = "LaunchLua/";

// Turns a module name into a path: "ui.Main" becomes "ui/Main".
std::string ModulePath(const std::string& fn) {
  std::string path = fn;
  std::replace(path.begin(), path.end(), '.', '/');
  return path;
}

// The module a store key holds ("Assets/.../Lua/ui/Main.bytes" is "ui.Main"), as `require`
// names it; empty for a key outside the script folders.
std::string ReloadModuleOf(const std::string& key) {
  for (std::string_view folder : {kLaunchScriptFolder, kGameScriptFolder}) {
    const std::size_t at = key.find(folder);
    if (at == std::string::npos || !key.ends_with(kScriptExtension)) continue;
    const std::size_t start = at + folder.size();
    // Cuts off both the folder and the extension: in "Assets/Lua/ui/Main.bytes" the module starts
    // at 11 and the key has 24 characters, so 24 - 11 - 6 = 7 characters remain, "ui/Main".
    std::string module = key.substr(start, key.size() - start - kScriptExtension.size());
    std::replace(module.begin(), module.end(), '/', '.');
    return module;
  }
  return {};
}
}  // namespace

// A state that cannot be created leaves lua_ null and the component alive, which is why other
// methods test lua_ before using it.
LuaComponent::LuaComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {
  try {
    lua_ = std::make_shared<lua::State>();
  } catch (const std::exception&) {
    engine().log().Info(kCreateFailed);
  }
  errors_ = std::make_unique<lua::ScriptErrors>(
      engine().log(), [&engine = engine()] { return engine.time().realtimeSinceStartup(); });
  if (lua_) {
    // The reporter is attached before the script interface is registered, so it is in place for
    // whatever that step runs.
    lua_->set_errors(errors_.get());
    // Measures until the end of this block, so replacing os.exit is counted too.
    StartupTimings::Scope timing(StartupTimings::Of(engine()), StartupTimings::kScriptInterface);
    RegisterScriptApi(*lua_, engine());
    ReplaceOsExit();
  }
}

LuaComponent::~LuaComponent() {
  // OnDestroy sets the token to 0 and releases the state, so these steps act only when it has not
  // run.
  if (log_token_ != 0) engine().log().RemoveCallback(log_token_);
  // Script-bound objects may keep the state alive after this component.
  if (lua_) lua_->set_errors(nullptr);
}

std::string LuaComponent::GameScriptKey(const std::string& fn) {
  return AssetUtility::GetLuaScriptsPath(ModulePath(fn));
}

std::string LuaComponent::LaunchScriptKey(const std::string& fn) {
  return AssetUtility::GetLaunchLuaScriptsPath(ModulePath(fn));
}

// ---- hot reload ----------------------------------------------------------------------------

Result<int> LuaComponent::ReloadScript(const std::string& key, engine::Bytes bytes) {
  if (!lua_) return Fail("the Lua environment does not exist");
  const std::string module = ReloadModuleOf(key);
  // A leading "@" makes Lua treat the chunk name as a file name in messages and tracebacks.
  const std::string chunk_name = "@" + (module.empty() ? key : module);
  // Compiling comes first and runs nothing: a syntax error returns here with the store and the
  // running module untouched.
  if (Result<> compiled = lua_->Compile(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), chunk_name);
      !compiled) {
    return Fail(compiled.error());
  }
  // The store must hold the new text before RequireAgain, because the loader reads it from there.
  // Bound objects follow last, and their number is the result.
  m_Scripts[key] = std::move(bytes);
  RequireAgain(key);
  return bindings_.RebindAll(key);
}

void LuaComponent::RequireAgain(const std::string& key) {
  const std::string module = ReloadModuleOf(key);
  if (module.empty()) return;
  // `require` returns what package.loaded holds without running the script again, so that entry
  // decides whether a reload takes effect.
  lua::Table loaded = lua_->GetGlobal<lua::Table>("package").Get<lua::Table>("loaded");
  // A package's init script is loaded under the package's name.
  constexpr std::string_view kInit = ".init";
  // For "ui.init" the entry is usually "ui"; the full name is kept if a script required it in that
  // form.
  const std::string name = module.ends_with(kInit) && loaded.Get(module).IsNil()
                               ? module.substr(0, module.size() - kInit.size())
                               : module;
  if (loaded.Get(name).IsNil()) return;  // never required: only its bound objects use it
  // Clearing the entry makes the next `require` run the loader. Code that kept the old result in a
  // variable goes on holding it.
  loaded.Set(name, lua::Value());
  try {
    Require(name);
  } catch (const lua::Error& e) {
    // A script that compiles but fails while running is reported here and not thrown on, so
    // ReloadScript still rebinds its objects.
    errors_->Report(fmt::format("require of the reloaded module '{}'", name), e);
  }
  if (name == ScriptContract::kMainModule) {
    // Running the main module again may define a new log function, so the stored one is fetched
    // afresh.
    luaOnLogMessageReceived = ScriptContract::GetFunction<void(std::string, std::string, int)>(
        lua_.get(), ScriptContract::kOnLogMessageReceived);
  }
}

bool LuaComponent::WatchScripts(const std::filesystem::path& folder, const std::string& key_prefix,
                                ScriptDecoder decode) {
  auto watcher = ScriptWatcher::Open(folder);
  if (!watcher) {
    engine().log().Error("{}{}", kReloadLog, watcher.error());
    return false;
  }
  // Members change only after the folder has opened, so a failed call leaves an earlier watch
  // running.
  watcher_ = std::move(*watcher);
  watch_prefix_ = key_prefix;
  watch_decode_ = std::move(decode);
  engine().log().Info("{}watching {} for changed scripts", kReloadLog, folder.string());
  return true;
}

// Update calls this only while a watcher exists.
void LuaComponent::PollWatcher() {
  for (const ScriptWatcher::Change& change : watcher_->Poll()) {
    ReloadChangedFile(change.path, change.removed);
  }
}

void LuaComponent::ReloadChangedFile(const std::string& path, bool removed) {
  // The watcher reports paths relative to its folder; the prefix turns them into the keys under
  // which the scripts were stored.
  const std::string key = watch_prefix_ + path;
  auto stored = m_Scripts.find(key);
  // Editors leave swap and backup files beside the scripts; only scripts count.
  if (stored == m_Scripts.end() && !path.ends_with(kScriptExtension)) return;
  const std::filesystem::path file = watcher_->folder() / path;
  // A deletion is turned into a failed read, so deleted and unreadable files share one path below.
  auto bytes = removed ? Result<engine::Bytes>(Fail("deleted")) : engine::ReadFileBytes(file);
  if (!bytes) {
    // An editor saving by delete-and-create writes the file again at once; until then, and for
    // good when it was deleted, the loaded version goes on running.
    if (stored != m_Scripts.end())
      engine().log().Warning("{}{} is gone ({}); the loaded version stays", kReloadLog,
                             file.string(), bytes.error());
    return;
  }
  if (auto refused = refused_.find(key); refused != refused_.end() && refused->second == *bytes)
    return;  // the same broken file again: reported already
  Result<engine::Bytes> plain =
      watch_decode_ ? watch_decode_(*bytes) : Result<engine::Bytes>(*bytes);
  if (!plain) {
    engine().log().Error("{}{}: {}; the loaded version stays", kReloadLog, file.string(),
                         plain.error());
    // The bytes are kept as read from disk, before decoding, because the check above compares them
    // in that form.
    refused_[key] = std::move(*bytes);
    return;
  }
  // The store holds decoded text, so the comparison has to wait for decoding; a file encoded anew
  // with the same text is no change.
  if (stored != m_Scripts.end() && stored->second == *plain) return;  // saved unchanged
  Result<int> reloaded = ReloadScript(key, std::move(*plain));
  if (!reloaded) {
    engine().log().Error("{}{}: {}; the loaded version stays", kReloadLog, file.string(),
                         reloaded.error());
    refused_[key] = std::move(*bytes);
    return;
  }
  // A good version clears the memory of the bad one, so the same mistake made later is reported
  // again.
  refused_.erase(key);
  engine().log().Info("{}{} reloaded, {} object(s) rebound", kReloadLog, file.string(), *reloaded);
}

void LuaComponent::AddScripts(const std::string& AssetName, engine::Bytes bytes) {
  // A replay of a recording made with other scripts has diverged here.
  if (engine::Recording* recording = engine::Recording::Active()) {
    // The hash is worked out only while a recording is active, and before the bytes are moved into
    // the store.
    const std::string hash =
        engine::RecordingHash({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    recording->Check(engine::RecordKind::Script, {AssetName, hash},
                     fmt::format("loads the script {} with text hash {} (the scripts changed)",
                                 AssetName, hash));
  }
  // Replaces the text under an existing key but runs nothing; a module already required keeps its
  // old code until it is reloaded.
  m_Scripts[AssetName] = std::move(bytes);
}

const engine::Bytes* LuaComponent::GetScripts(const std::string& fn) const {
  // The result points into the store, so its contents change when the same key is added or
  // reloaded. An unknown module gives null.
  auto it = m_Scripts.find(AssetUtility::GetLuaScriptsPath(ModulePath(fn)));
  return it == m_Scripts.end() ? nullptr : &it->second;
}

const engine::Bytes* LuaComponent::GetLaunchScripts(const std::string& fn) const {
  auto it = m_Scripts.find(AssetUtility::GetLaunchLuaScriptsPath(ModulePath(fn)));
  return it == m_Scripts.end() ? nullptr : &it->second;
}

void LuaComponent::AddStoreLoader(const char* log_prefix, KeyOf key_of) {
  if (!lua_) return;
  // The lambda keeps log_prefix as a bare pointer, so it must be a string that lives as long as
  // the loader, such as the constants above.
  lua_->AddLoader([this, log_prefix,
                   key_of](const std::string& name) -> Result<lua::State::ModuleSource> {
    engine().log().Info(log_prefix + name);
    const std::string path = ModulePath(name);
    // For "ui" this tries the key of "ui" first and then that of "ui/init". The chunk names below
    // use the same index.
    const std::string keys[] = {key_of(path), key_of(path + kInitModule)};
    const std::string chunk_names[] = {"@" + name, "@" + name + kInitChunkSuffix};
    std::string places;
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      if (auto it = m_Scripts.find(keys[i]); it != m_Scripts.end())
        return lua::State::ModuleSource{it->second, chunk_names[i]};
      // Both tried keys end up in the failure text, one per line, so a failed `require` shows
      // where the module was looked for.
      places += fmt::format("{}no script '{}' in the script store", i == 0 ? "" : "\n\t", keys[i]);
    }
    return Fail(std::move(places));
  });
}

void LuaComponent::InitLua() {
  // Game and launch scripts lie in the same store; the loaders differ in how they build the key
  // and in their log prefix.
  AddStoreLoader(kLoaderLog, &AssetUtility::GetLuaScriptsPath);
}

void LuaComponent::InitLaunchLua() {
  AddStoreLoader(kLaunchLoaderLog, &AssetUtility::GetLaunchLuaScriptsPath);
}

void LuaComponent::RestrictRequireToStore() {
  if (lua_) lua_->RemoveFileSearchers();
}

void LuaComponent::Exit(int exitCode) {
  // The code goes in first: the framework's shutdown asks for 0, and the first request's code
  // is the one the application ends with.
  engine().application().Quit(exitCode);
  ClientApp::Quit();
}

void LuaComponent::ReplaceOsExit() {
  // The stand-alone os.exit would end the process from inside the interpreter, past every
  // destructor and the player's record of the run.
  lua_->GetGlobal<lua::Table>("os").Set(
      "exit", std::function<void(lua::Value, lua::Value)>([this](lua::Value code, lua::Value) {
        // No argument counts as success, as in standard Lua. The second argument, which there asks
        // to close the state, is accepted and ignored.
        if (code.IsNil()) return Exit(kExitSuccess);
        if (code.type() == LUA_TBOOLEAN) return Exit(code.As<bool>() ? kExitSuccess : kExitFailure);
        // Other types raise an error that names argument 1, instead of ending the application with
        // an unintended code.
        if (!code.Is<lua_Integer>()) throw lua::ArgumentError(1, kExitCodeTypes);
        Exit(static_cast<int>(code.As<lua_Integer>()));
      }));
}

void LuaComponent::Require(const std::string& fileName) {
  if (!lua_) throw lua::Error("the Lua environment does not exist");
  // The chunk, when run, returns a function that takes the module name as its argument. Errors
  // from the module pass through to the caller.
  auto require = lua_->Run<lua::Function<void(std::string)>>(
      std::string("return function(...) ") + kRequireChunk + " end", kRequireChunkName);
  require(fileName);
}

void LuaComponent::StartLua(const std::string& fileName) {
  Require(fileName);
  // Looked up after the module has run, since running it is what defines the function.
  luaOnLogMessageReceived = ScriptContract::GetFunction<void(std::string, std::string, int)>(
      lua_.get(), ScriptContract::kOnLogMessageReceived);
}

void LuaComponent::StartLaunchLua(const std::string& fileName) {
  Require(fileName);
}

void LuaComponent::Subscribe(std::int32_t EventID, const ScriptHandler& handler) {
  auto& list = eventPool[EventID];
  // Subscribing the same handler twice has no further effect, so one UnSubscribe is enough to
  // remove it.
  if (std::find(list.begin(), list.end(), handler) != list.end()) return;
  list.push_back(handler);
}

void LuaComponent::UnSubscribe(std::int32_t EventID, const ScriptHandler& handler) {
  auto it = eventPool.find(EventID);
  if (it == eventPool.end()) return;
  auto& list = it->second;
  if (auto found = std::find(list.begin(), list.end(), handler); found != list.end()) {
    list.erase(found);
  }
  // Empty lists are removed, so an event without handlers has no entry at all; Dispatch relies on
  // looking it up again.
  if (list.empty()) eventPool.erase(it);
}

std::size_t LuaComponent::subscriber_count(std::int32_t EventID) const {
  auto it = eventPool.find(EventID);
  return it == eventPool.end() ? 0 : it->second.size();
}

void LuaComponent::Fire(std::int32_t EventId, lua::Value UserData) {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  // Without an event bus the event is dropped silently.
  if (bus == nullptr) return;
  auto args = framework::ReferencePool::Acquire<LuaEventArgs>();
  // The value is stored as a lua::Value, the exact type Dispatch asks for. Ownership of the pooled
  // arguments then passes to the bus.
  args->Fill(EventId, std::any(std::move(UserData)));
  bus->Fire(this, std::move(args));
}

void LuaComponent::Dispatch(framework::GameEventArgs& args) {
  // The cast holds because Start subscribes the dispatcher under LuaEventArgs' own event id.
  auto& event = static_cast<LuaEventArgs&>(args);
  // Last subscribed first; read the list afresh at every index, since handlers may change it.
  for (std::size_t i = subscriber_count(event.LuaEventID); i-- > 0;) {
    auto it = eventPool.find(event.LuaEventID);
    if (it == eventPool.end()) return;
    // With three handlers the indices run 2, 1, 0. If the first call shortens the list to one,
    // index 1 is skipped and index 0 still runs.
    if (i >= it->second.size()) continue;
    // A copy, so a handler that unsubscribes itself stays alive until its call ends.
    const ScriptHandler handler = it->second[i];
    const lua::Value* data = std::any_cast<lua::Value>(&event.UserData);
    try {
      // Data that is not a lua::Value reaches the handler as nil.
      handler(data != nullptr ? *data : lua::Value());
    } catch (const lua::Error& e) {
      // The failing handler ends this event's dispatch, as the event bus does.
      errors_->Report(fmt::format("event {}", event.LuaEventID), e);
      return;
    }
  }
}

void LuaComponent::OnLogMessage(const std::string& message, const std::string& stack_trace,
                                int type) {
  // Empty until StartLua finds the script's function, and again after OnDestroy; messages in
  // between those times are the only ones passed on.
  if (luaOnLogMessageReceived) luaOnLogMessageReceived(message, stack_trace, type);
}

void LuaComponent::Start() {
  auto& registry = framework::Components(engine());
  auto* base = registry.Get<framework::BaseComponent>();
  auto* bus = registry.Get<framework::EventComponent>();
  auto* resource = registry.Get<framework::ResourceComponent>();
  // If one of the three components is absent, nothing is subscribed and the token stays 0, which
  // the cleanup checks.
  if (base == nullptr || bus == nullptr || resource == nullptr) return;
  // A handle, so that OnDestroy can tell whether the bus went away first.
  m_EventComponent = engine::Handle<framework::EventComponent>(bus);
  // Kept as a member because unsubscribing needs the same handler again.
  dispatcher_ = framework::EventHandler(
      [this](engine::Object*, framework::GameEventArgs& args) { Dispatch(args); });
  bus->Subscribe(LuaEventArgs::EventId(), dispatcher_);
  log_token_ = engine().log().AddCallback(
      [this](const std::string& message, const std::string& stack_trace, engine::LogType type) {
        OnLogMessage(message, stack_trace, static_cast<int>(type));
      });
}

void LuaComponent::Update() {
  if (watcher_) PollWatcher();
  // Unscaled time keeps collection going while the game is slowed or paused. Despite its name, the
  // interval below times Lua's garbage collection: at 60 seconds and half-second frames it runs
  // every 120 frames.
  m_LastOperationElapse += engine().time().unscaledDeltaTime();
  if (m_UnloadUnusedAssetsInterval <= m_LastOperationElapse) {
    if (lua_) lua_->CollectGarbage();
    m_LastOperationElapse = 0;
  }
}

void LuaComponent::OnApplicationFocus(bool focus) {
  CallGlobalReported(ScriptContract::kOnApplicationFocus, focus);
}

void LuaComponent::OnApplicationPause(bool pause) {
  CallGlobalReported(ScriptContract::kOnApplicationPause, pause);
}

void LuaComponent::OnApplicationQuit() {
  CallGlobalReported(ScriptContract::kOnApplicationQuit);
  // Flushed after the script's quit function, so errors from that last call are included.
  errors_->Flush();
}

void LuaComponent::OnDestroy() {
  if (log_token_ != 0) {
    // The log callback goes first, so messages written during the rest of the teardown no longer
    // reach the script.
    engine().log().RemoveCallback(log_token_);
    log_token_ = 0;
  }
  if (auto* bus = m_EventComponent.Get(); bus != nullptr && dispatcher_) {
    bus->Unsubscribe(LuaEventArgs::EventId(), dispatcher_);
  }
  // The handlers and the log function refer to the Lua state, so they are released before it.
  eventPool.clear();
  luaOnLogMessageReceived = {};
  watcher_.reset();
  errors_->Flush();
  // Other owners may keep the state alive after the reset, so its pointer to the reporter is
  // cleared first.
  if (lua_) lua_->set_errors(nullptr);
  lua_.reset();
}

}  // namespace hearth
