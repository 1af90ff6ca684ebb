/*
 * Turns a text list of asset names into loaded assets and stored scripts, mostly through
 * callbacks. OnEnter subscribes to the bus and requests the list; OnListLoaded checks it and
 * queues its names on the PreLoadComponent, whose events then arrive in OnAssetLoaded and
 * OnAllLoaded. Only a run without failed assets sets isDone, which OnUpdate polls to change state.
 * The failure paths of the list and of the run meet in Fail, which shows a box and leaves isDone
 * false. The handlers capture this, so OnLeave takes them off the bus.
 */
#include "host/startup/procedure_pre_load.h"

#include <any>
#include <map>

#include "engine/engine.h"
#include "framework/core/event_component.h"
#include "framework/core/procedure_owner.h"
#include "framework/resource/crypt_utility.h"
#include "framework/resource/resource_component.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/app/startup_timings.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_watcher.h"
#include "host/startup/pre_load_component.h"
#include "host/startup/pre_load_events.h"
#include "host/startup/procedure_lua.h"
#include "host/ui/loading_ui_logic.h"

namespace hearth {

namespace {
// Serves twice: to recognise scripts among the loaded assets, and, with a slash added, as the name
// prefix of watched scripts.
constexpr const char* kScriptFolder = "Assets/Game/BuildResources/Lua";
constexpr const char* kLoadingKey = "loading";
constexpr const char* kWaitingKey = "waiting";
// Shown in the failure box when the list itself, rather than one of its assets, is the trouble.
constexpr const char* kListName = "prefilelist.bytes";

// The box text players see when the preload fails; part of the interface, quoted word for word.
constexpr const char* kPreloadFailed = "Preload failed: ";
constexpr const char* kAndMore = " and more";

LoadingUILogic* Loading() {
  return LoadingUILogic::Instance();
}

PreLoadComponent* PreLoad() {
  return ClientApp::Get<PreLoadComponent>();
}

std::string Line(std::size_t index) {
  return "line " + std::to_string(index + 1);
}
}  // namespace

// "a\nb\n" gives a and b, while "a\n\n" gives a and an empty name. Blank lines are kept so that
// positions still match line numbers and ListProblems can report them.
std::vector<std::string> ProcedurePreLoad::SplitList(const std::string& text) {
  std::vector<std::string> names;
  if (text.empty()) return names;  // nothing listed: the run completes at once
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return names;
    start = end + 1;
    // A line feed ends the last line rather than starting an empty one.
    if (start == text.size()) return names;
  }
}

// Collects every problem instead of stopping at the first, so one run shows all the lines to
// correct. Each line gets at most one entry, since the first two checks skip the rest.
std::vector<std::string> ProcedurePreLoad::ListProblems(const std::vector<std::string>& names) {
  std::vector<std::string> problems;
  std::map<std::string, std::size_t> first_line;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.empty()) {
      problems.push_back(Line(i) + " is empty");
      continue;
    }
    // Cutting at line feeds leaves the carriage return of a "\r\n" line break on the name, which
    // would then no longer match the asset.
    if (name.find('\r') != std::string::npos) {
      problems.push_back(Line(i) + " holds a carriage return: '" + name.substr(0, name.find('\r')) +
                         "'");
      continue;
    }
    if (const auto [it, added] = first_line.emplace(name, i); !added) {
      problems.push_back(Line(i) + " lists '" + name + "' again (first on " + Line(it->second) +
                         ")");
    }
  }
  return problems;
}

void ProcedurePreLoad::OnEnter(framework::ProcedureOwner& owner) {
  // Set before anything else, because the callbacks and the failure paths log through it.
  engine_ = &owner.engine();
  // Subscribing comes before the list is requested, so the handlers are in place before the first
  // asset can complete.
  Subscribe();
  LoadList();
}

void ProcedurePreLoad::OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                                float realElapseSeconds) {
  // The callbacks only set the flag; the change of state itself is made from the update.
  if (isDone) ChangeState<ProcedureLua>(owner);
}

void ProcedurePreLoad::OnLeave(framework::ProcedureOwner& owner, bool isShutdown) {
  Unsubscribe();
}

void ProcedurePreLoad::Subscribe() {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  if (bus == nullptr) return;
  // Kept as members because Unsubscribe has to hand the bus the same handlers that were
  // subscribed.
  complete_handler_ = framework::EventHandler(
      [this](engine::Object*, framework::GameEventArgs& args) { OnAssetLoaded(args); });
  all_complete_handler_ = framework::EventHandler(
      [this](engine::Object*, framework::GameEventArgs& args) { OnAllLoaded(args); });
  bus->Subscribe(PreLoadCompleteEventArgs::EventId(), complete_handler_);
  bus->Subscribe(PreLoadAllCompleteEventArgs::EventId(), all_complete_handler_);
}

void ProcedurePreLoad::Unsubscribe() {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  if (bus == nullptr) return;
  // The handlers are still empty if no bus was found on entering, and then there is nothing to
  // take off.
  if (complete_handler_) bus->Unsubscribe(PreLoadCompleteEventArgs::EventId(), complete_handler_);
  if (all_complete_handler_) {
    bus->Unsubscribe(PreLoadAllCompleteEventArgs::EventId(), all_complete_handler_);
  }
}

void ProcedurePreLoad::LoadList() {
  framework::ResourceComponent* resource = ClientApp::Get<framework::ResourceComponent>();
  const std::string list = AssetUtility::GetPreloadFileListPath();
  if (resource == nullptr)
    return OnListFailed(list, "there is no resource manager in the start scene");
  resource->LoadAsset(
      list,
      WhileAlive([this](const std::string& name, const framework::AssetPtr& asset, float,
                        const std::any&) { OnListLoaded(name, asset); }),
      WhileAlive([this](const std::string& name, framework::LoadAssetStatus,
                        const std::string& error, const std::any&) { OnListFailed(name, error); }));
}

void ProcedurePreLoad::OnListLoaded(const std::string& assetName,
                                    const framework::AssetPtr& asset) {
  const std::vector<std::string> names = SplitList(asset->text());
  // SplitList made its own copies of the names, so the list asset can be released before they are
  // used.
  ClientApp::Component<framework::ResourceComponent>()->UnloadAsset(asset);
  const std::vector<std::string> problems = ListProblems(names);
  // One bad line rejects the whole list: no asset is queued from it.
  if (!problems.empty()) {
    for (const std::string& problem : problems) {
      engine_->log().Error("ProcedurePreLoad: the preload list {}: {}", assetName, problem);
    }
    return Fail(kListName);
  }
  PreLoadComponent* preload = PreLoad();
  if (preload == nullptr)
    return OnListFailed(assetName, "there is no PreLoadComponent in the start scene");
  // The whole list is queued before the run starts, and by now each name is known to be non-empty
  // and unique.
  for (const std::string& name : names) preload->AddPreLoad(name);
  preload->StartPreLoad();
}

void ProcedurePreLoad::OnListFailed(const std::string& assetName, const std::string& error) {
  engine_->log().Error("ProcedurePreLoad: cannot read the preload list {}: {}", assetName, error);
  Fail(kListName);
}

void ProcedurePreLoad::OnAssetLoaded(framework::GameEventArgs& args) {
  const auto& loaded = static_cast<PreLoadCompleteEventArgs&>(args);
  if (LoadingUILogic* loading = Loading(); loading != nullptr) {
    loading->SetProgress(Localized(kLoadingKey), loaded.Progress, loaded.MaxProgress, true);
  }
  // The pointer form of any_cast gives null for a missing or different type instead of throwing.
  // Progress was already shown above, so such an event still moves the bar.
  const auto* held = std::any_cast<framework::AssetPtr>(&loaded.Asset);
  if (held == nullptr || *held == nullptr) return;
  const framework::AssetPtr& asset = *held;
  if (framework::ShaderVariantCollection* variants = asset->shader_variants()) variants->WarmUp();
  // Both tests must hold: other kinds of asset under the script folder are not decrypted, nor are
  // texts from elsewhere.
  if (loaded.AssetName.find(kScriptFolder) != std::string::npos &&
      asset->kind() == framework::AssetKind::Text) {
    StoreScript(loaded.AssetName, asset);
  }
}

// The decrypted bytes go to the Lua host and the container is released at once, so only plain
// scripts stay in memory. A script that does not decrypt stays out of the store; requiring it
// fails later and names it.
void ProcedurePreLoad::StoreScript(const std::string& assetName, const framework::AssetPtr& asset) {
  LuaComponent* lua = ClientApp::Get<LuaComponent>();
  if (lua == nullptr) {
    engine_->log().Error(
        "ProcedurePreLoad: there is no LuaComponent in the start scene to store the script {}",
        assetName);
    return;
  }
  engine::Bytes plain;
  try {
    // The scope object lives until the end of the try block, so the time taken covers the
    // decryption alone.
    StartupTimings::Scope timing(StartupTimings::Of(*engine_), StartupTimings::kDecryption);
    plain = CryptUtility::DecryptLuaScripts(asset->bytes());
  } catch (const CryptError& e) {
    engine_->log().Error("ProcedurePreLoad: cannot decrypt the script {}: {}", assetName, e.what());
    return;
  }
  // The container is released only after its bytes were decrypted into a buffer of their own,
  // which is moved into the call.
  lua->AddScripts(assetName, std::move(plain));
  if (PreLoadComponent* preload = PreLoad(); preload != nullptr) preload->UnLoadAsset(assetName);
}

// Editor mode reads the content build's editor view, so a rebuilt script (a container) is
// decrypted and reloaded there as the development entrance reloads its plain files. Packs are
// never watched.
void ProcedurePreLoad::WatchEditorScripts() {
  if (!engine_->Context<ScriptReloadSettings>().watch) return;
  auto* resource = framework::GetComponent<framework::ResourceComponent>(*engine_);
  LuaComponent* lua = ClientApp::Get<LuaComponent>();
  if (resource == nullptr || lua == nullptr) return;
  if (resource->resource_mode() != framework::ResourceMode::Editor) return;
  // Changed files arrive as containers, so the watcher gets a conversion step. It returns a
  // decryption failure as a Result, so that no CryptError leaves the callback.
  lua->WatchScripts(resource->EditorAssetRoot() / kScriptFolder, std::string(kScriptFolder) + "/",
                    [](const engine::Bytes& container) -> Result<engine::Bytes> {
                      try {
                        return CryptUtility::DecryptLuaScripts(container);
                      } catch (const CryptError& e) {
                        // Qualified because inside this class the plain name would find the member
                        // Fail, which shows the failure box.
                        return hearth::Fail("not a script container: {}", e.what());
                      }
                    });
}

void ProcedurePreLoad::OnAllLoaded(framework::GameEventArgs&) {
  if (LoadingUILogic* loading = Loading(); loading != nullptr) {
    loading->SetProgress(Localized(kWaitingKey), 1, 1, false);
  }
  const PreLoadComponent* preload = PreLoad();
  // Without a PreLoadComponent there is nothing to ask, and the run counts as free of failures.
  const std::vector<std::string> failed =
      preload != nullptr ? preload->failed_assets() : std::vector<std::string>{};
  if (failed.empty()) {
    // Watching starts only after a complete run, when the initial scripts have been through
    // StoreScript.
    WatchEditorScripts();
    isDone = true;
    return;
  }
  // Each failed asset was logged with its reason; the box names the first.
  Fail((failed.front().empty() ? std::string("''") : failed.front()) +
       (failed.size() > 1 ? kAndMore : ""));
}

// Does not touch isDone, so OnUpdate does not change to ProcedureLua while the box is up.
void ProcedurePreLoad::Fail(const std::string& what) {
  ShowFailureBox(*engine_, kPreloadFailed + what);
}

}  // namespace hearth
