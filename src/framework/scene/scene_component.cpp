/*
 * Loads and unloads scenes asynchronously and reports each outcome as an event. A scene's record
 * moves through three lists: loading_ while its scene asset and then the assets it names are
 * fetched, loaded_ once its objects exist, and unloading_ from the request until a later frame's
 * Update finishes it. Failures on the way meet in FailLoad, which drops the record and gives back
 * what it held. Each record carries the asset references taken for its scene, and they are
 * returned when it goes. Callbacks hold handles and a serial instead of pointers, because the
 * component or the record may be gone when an answer arrives.
 */
#include "framework/scene/scene_component.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/asset_extensions.h"
#include "engine/engine.h"
#include "engine/object_template.h"
#include "engine/replay/recording.h"
#include "engine/scene_loader.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/resource/resource_component.h"
#include "framework/scene/scene_events.h"

namespace hearth::framework {

namespace {
constexpr std::string_view kSceneAssetPrefix = "Assets/";

// The resource manager gives one reference per successful load; this hands it back, also when
// the scene manager itself is gone.
void SceneGiveBack(const engine::Handle<ResourceComponent>& resources, const AssetPtr& asset) {
  // The handle is looked up at the moment of use, so a resource component that has gone in the
  // meantime means there is nothing to do.
  if (ResourceComponent* r = resources.Get(); r != nullptr && asset) r->UnloadAsset(asset);
}
}  // namespace

// A load under way: the scene asset, then the assets its objects name. The serial tells a late
// answer for a failed load from one for a new load of the same scene.
struct SceneComponent::Loading {
  std::string asset_name;
  int serial = 0;
  int priority = 0;
  std::any user_data;
  std::chrono::steady_clock::time_point started;
  // Shared ownership lets CompleteLoad keep the scene data alive even if this record is dropped
  // while the objects are being made.
  std::shared_ptr<const engine::SceneFile> file;
  std::vector<std::string> dependencies;
  std::vector<AssetPtr> assets;  // the references taken so far, the scene asset first
  // The load is complete when this reaches dependencies.size(); the scene asset itself is not
  // counted.
  int loaded_dependencies = 0;
};

SceneComponent::SceneComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

// Defined here, where Loading is a complete type, because destroying the unique_ptrs in loading_
// needs its full definition.
SceneComponent::~SceneComponent() = default;

// Loading -----------------------------------------------------------------------------------

void SceneComponent::LoadScene(const std::string& sceneAssetName, std::any userData) {
  LoadScene(sceneAssetName, 0, std::move(userData));
}

// Problems found here are not thrown: they go through Refuse, so the caller learns of them from
// the log and the failure event. A name that is loading, loaded or unloading is refused, which
// keeps it in at most one of the three lists.
void SceneComponent::LoadScene(const std::string& sceneAssetName, int priority, std::any userData) {
  // Moves userData out when called, so each use must return at once; on the normal path the value
  // is still intact when the record takes it.
  auto refuse = [&](const std::string& why) {
    Refuse(sceneAssetName, "LoadScene: " + why, std::move(userData));
  };
  if (sceneAssetName.empty()) return refuse("the scene asset name is empty");
  if (SceneIsLoaded(sceneAssetName))
    return refuse(fmt::format("the scene '{}' is already loaded", sceneAssetName));
  if (SceneIsLoading(sceneAssetName))
    return refuse(fmt::format("the scene '{}' is already loading", sceneAssetName));
  if (SceneIsUnloading(sceneAssetName))
    return refuse(fmt::format("the scene '{}' is being unloaded", sceneAssetName));
  auto* resources = GetComponent<ResourceComponent>(engine());
  if (resources == nullptr)
    return refuse(fmt::format("no resource component to load the scene '{}'", sceneAssetName));

  auto loading = std::make_unique<Loading>();
  loading->asset_name = sceneAssetName;
  loading->serial = ++load_serial_;
  loading->priority = priority;
  loading->user_data = std::move(userData);
  loading->started = std::chrono::steady_clock::now();
  // Copied out because the record is moved into the list on the next line and the callbacks need
  // the number.
  const int serial = loading->serial;
  // The record has to be in the list before LoadAsset is called, since an answer can arrive inside
  // that call and looks the record up.
  loading_.push_back(std::move(loading));

  const engine::Handle<SceneComponent> self(this);
  const engine::Handle<ResourceComponent> loader(resources);
  resources->LoadAsset(
      sceneAssetName,
      [self, loader, serial](const std::string& name, const AssetPtr& asset, float,
                             const std::any&) {
        if (SceneComponent* manager = self.Get(); manager != nullptr) {
          manager->OnSceneAssetLoaded(name, serial, asset);
        } else {
          SceneGiveBack(loader, asset);  // nobody is left to make the scene
        }
      },
      [self, serial](const std::string& name, LoadAssetStatus, const std::string& errorMessage,
                     const std::any&) {
        if (SceneComponent* manager = self.Get(); manager != nullptr) {
          // Passing the scene's name as the failed asset too is what makes OnAssetFailed report
          // the scene asset and not a dependency.
          manager->OnAssetFailed(name, serial, name, errorMessage);
        }
      });
}

// Both name and serial must match. If load 1 of a scene fails and the scene is requested again as
// load 2, an answer carrying serial 1 finds nothing. The pointer survives growth of loading_,
// whose elements are unique_ptrs, but not removal of the record.
SceneComponent::Loading* SceneComponent::FindLoading(const std::string& sceneAssetName,
                                                     int serial) const {
  for (const auto& loading : loading_) {
    if (loading->asset_name == sceneAssetName && loading->serial == serial) return loading.get();
  }
  return nullptr;
}

void SceneComponent::OnSceneAssetLoaded(const std::string& sceneAssetName, int serial,
                                        const AssetPtr& asset) {
  Loading* loading = FindLoading(sceneAssetName, serial);
  auto* resources = GetComponent<ResourceComponent>(engine());
  // The load was dropped while the asset was on its way, so no record will ever return this
  // reference and it must go back here.
  if (loading == nullptr) {
    if (resources != nullptr && asset) resources->UnloadAsset(asset);
    return;
  }
  // Recorded before the checks below, so that FailLoad also returns this reference when the asset
  // turns out to be unusable. A null entry does no harm, as ReleaseAssets skips it.
  loading->assets.push_back(asset);
  if (!asset || asset->kind() != AssetKind::Scene) {
    return FailLoad(sceneAssetName,
                    fmt::format("LoadScene: the asset '{}' is not a scene", sceneAssetName));
  }
  // The resource manager reads and checks the file as it decodes it.
  loading->file = asset->scene_file();
  // Parsing from the text is the fallback for an asset that carries no parsed scene; a parse error
  // ends as a failed load instead of escaping into the resource callback.
  if (!loading->file) {
    try {
      loading->file = engine::ParseScene(engine(), asset->text(), sceneAssetName);
    } catch (const std::exception& e) {
      return FailLoad(sceneAssetName, fmt::format("LoadScene: {}", e.what()));
    }
  }
  for (std::string& text : loading->file->FieldTexts()) {
    // A text counts as an asset name by its prefix alone, whichever field it comes from. The
    // scene's own name is left out, so the scene does not become its own dependency.
    if (text.starts_with(kSceneAssetPrefix) && text != sceneAssetName)
      loading->dependencies.push_back(std::move(text));
  }
  LoadDependencies(*loading);
}

void SceneComponent::LoadDependencies(Loading& loading) {
  // With nothing to wait for, OnDependencyLoaded will never run, so the final progress of 1.0 and
  // the completion have to come from here.
  if (loading.dependencies.empty()) {
    auto update = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
    update->Fill(loading.asset_name, 1.0f, loading.user_data);
    Fire(std::move(update));
    return CompleteLoad(loading);
  }
  auto* resources = GetComponent<ResourceComponent>(engine());
  if (resources == nullptr) {
    return FailLoad(loading.asset_name,
                    fmt::format("LoadScene: the resource component is gone while loading '{}'",
                                loading.asset_name));
  }
  const engine::Handle<SceneComponent> self(this);
  const engine::Handle<ResourceComponent> loader(resources);
  // Name and serial are copied because the record behind the reference can be freed during the
  // loop; the callbacks capture these copies by value.
  const std::string scene = loading.asset_name;
  const int serial = loading.serial;
  // A copy: a load that fails at once (an unknown asset) forgets the record under this loop.
  const std::vector<std::string> dependencies = loading.dependencies;
  for (const std::string& dependency : dependencies) {
    // Checked before each request: an earlier one may already have failed and ended the load, and
    // asking for the rest would only fetch assets to hand back.
    if (FindLoading(scene, serial) == nullptr) return;
    resources->LoadAsset(
        dependency,
        [self, loader, scene, serial](const std::string& name, const AssetPtr& asset, float,
                                      const std::any&) {
          if (SceneComponent* manager = self.Get(); manager != nullptr) {
            manager->OnDependencyLoaded(scene, serial, name, asset);
          } else {
            SceneGiveBack(loader, asset);
          }
        },
        [self, scene, serial](const std::string& name, LoadAssetStatus,
                              const std::string& errorMessage, const std::any&) {
          if (SceneComponent* manager = self.Get(); manager != nullptr) {
            manager->OnAssetFailed(scene, serial, name, errorMessage);
          }
        });
  }
}

void SceneComponent::OnDependencyLoaded(const std::string& sceneAssetName, int serial,
                                        const std::string& dependency, const AssetPtr& asset) {
  Loading* loading = FindLoading(sceneAssetName, serial);
  if (loading == nullptr) {
    // The load failed meanwhile: this one goes straight back.
    if (auto* resources = GetComponent<ResourceComponent>(engine()); resources && asset)
      resources->UnloadAsset(asset);
    return;
  }
  // The reference joins the record before any event is fired, so from here on the load's success
  // or failure decides when it is returned.
  loading->assets.push_back(asset);
  ++loading->loaded_dependencies;
  const int loaded = loading->loaded_dependencies;
  const int total = static_cast<int>(loading->dependencies.size());
  auto dependencyArgs = ReferencePool::Acquire<LoadSceneDependencyAssetEventArgs>();
  dependencyArgs->Fill(sceneAssetName, dependency, loaded, total, loading->user_data);
  Fire(std::move(dependencyArgs));
  auto update = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
  // The total is at least 1, because this runs only in answer to a dependency request. The second
  // answer of four reports 2 / 4 = 0.5.
  update->Fill(sceneAssetName, static_cast<float>(loaded) / static_cast<float>(total),
               loading->user_data);
  Fire(std::move(update));
  // CompleteLoad takes the record out of the list, so loading must not be used after this call.
  if (loaded == total) CompleteLoad(*loading);
}

void SceneComponent::OnAssetFailed(const std::string& sceneAssetName, int serial,
                                   const std::string& assetName, const std::string& errorMessage) {
  // Several dependencies of one load can fail. The first failure removes the record, so later ones
  // stop here and the scene gets a single failure event.
  if (FindLoading(sceneAssetName, serial) == nullptr) return;
  if (assetName == sceneAssetName) {
    return FailLoad(sceneAssetName, fmt::format("LoadScene: cannot load the scene asset '{}': {}",
                                                sceneAssetName, errorMessage));
  }
  FailLoad(sceneAssetName,
           fmt::format("LoadScene: cannot load the asset '{}' that the scene '{}' names: {}",
                       assetName, sceneAssetName, errorMessage));
}

// Making the objects runs their own code, which may destroy this component or drop the load. What
// is needed afterwards is therefore copied into locals first, and the loading reference is not
// used again until the record is known to exist.
void SceneComponent::CompleteLoad(Loading& loading) {
  const std::string name = loading.asset_name;
  const int serial = loading.serial;
  const std::shared_ptr<const engine::SceneFile> file = loading.file;
  engine::Engine& world = engine();
  const engine::Handle<SceneComponent> self(this);
  int handle = 0;
  try {
    // Never the active scene: the game decides which scene is active.
    handle = engine::InstantiateScene(world, *file, false).handle();
  } catch (const std::exception& e) {
    // With the component gone there is no list to clean and no member that may be touched, not
    // even to report the error.
    if (self.IsNull()) return;
    return FailLoad(name,
                    fmt::format("LoadScene: cannot make the objects of '{}': {}", name, e.what()));
  }
  // The handle is tested first because FindLoading reads members, which is only valid while the
  // component exists. The world reference was taken earlier for the same reason.
  if (self.IsNull() || FindLoading(name, serial) == nullptr) {
    // The manager went (or dropped the load) while the objects woke: nobody keeps the scene.
    if (engine::Scene* orphan = world.GetSceneByHandle(handle)) world.UnloadScene(*orphan);
    return;
  }
  const auto it = std::find_if(loading_.begin(), loading_.end(),
                               [&](const auto& l) { return l.get() == &loading; });
  // Taken out of the list before the erase, which would otherwise destroy the asset references and
  // user data still needed below.
  std::unique_ptr<Loading> done = std::move(*it);
  loading_.erase(it);
  // The objects took references of their own while they were made; the load's stay until the
  // unload.
  const auto duration = static_cast<float>(engine::RecordedReading(
      "the load time of a scene",
      std::chrono::duration<float>(std::chrono::steady_clock::now() - done->started).count()));
  // The scene is entered as loaded before the event is fired, so a listener that asks finds it.
  // The user data is copied here and moved into the event below, because GetSceneUserData must
  // still return it later.
  loaded_.push_back(Loaded{name, handle, std::move(done->assets), done->user_data});
  auto success = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
  success->Fill(name, duration, std::move(done->user_data));
  Fire(std::move(success));
}

void SceneComponent::FailLoad(const std::string& sceneAssetName, const std::string& errorMessage) {
  // The name alone is enough here, since LoadScene never lets two loads of one scene run together.
  const auto it = std::find_if(loading_.begin(), loading_.end(),
                               [&](const auto& l) { return l->asset_name == sceneAssetName; });
  if (it == loading_.end()) return;
  // The record leaves the list before the failure is announced, so a listener may request the same
  // scene again at once. It must also live to the end of this function: LoadDependencies passes
  // the record's own asset_name as sceneAssetName.
  std::unique_ptr<Loading> failed = std::move(*it);
  loading_.erase(it);
  ReleaseAssets(failed->assets);
  Refuse(sceneAssetName, errorMessage, std::move(failed->user_data));
}

// The common end of every failed load, including requests turned down before a record existed, so
// it relies only on its arguments.
void SceneComponent::Refuse(const std::string& sceneAssetName, const std::string& errorMessage,
                            std::any userData) {
  engine().log().Error(errorMessage);
  auto args = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
  args->Fill(sceneAssetName, errorMessage, std::move(userData));
  Fire(std::move(args));
}

// Unloading ---------------------------------------------------------------------------------

void SceneComponent::UnloadScene(const std::string& sceneAssetName, std::any userData) {
  const auto it = std::find_if(loaded_.begin(), loaded_.end(),
                               [&](const Loaded& l) { return l.asset_name == sceneAssetName; });
  if (it == loaded_.end()) {
    // Only a loaded scene can be unloaded; a load under way is not cancelled by this call, and the
    // log says which case it was.
    const char* why = SceneIsLoading(sceneAssetName)     ? "is still loading"
                      : SceneIsUnloading(sceneAssetName) ? "is already being unloaded"
                                                         : "is not loaded";
    engine().log().Error("UnloadScene: the scene '{}' {}", sceneAssetName, why);
    auto args = ReferencePool::Acquire<UnloadSceneFailureEventArgs>();
    args->Fill(sceneAssetName, std::move(userData));
    Fire(std::move(args));
    return;
  }
  // Only notes the request and its frame; the scene and its assets stay until Update runs in a
  // later frame. Asked in frame 10, it survives an Update in frame 10 and goes in frame 11. Until
  // then LoadScene refuses the name.
  Unloading unloading{std::move(*it), std::move(userData), engine().time().frameCount()};
  loaded_.erase(it);
  unloading_.push_back(std::move(unloading));
}

void SceneComponent::FinishUnload(Unloading& unloading) {
  // The engine may have dropped the scene already; the references still have to be returned and
  // success is still reported.
  if (engine::Scene* scene = engine().GetSceneByHandle(unloading.scene.scene_handle)) {
    if (!engine().UnloadScene(*scene)) {
      // The only scene left stays a scene, but its objects go.
      for (engine::SceneObject* root : scene->GetRootGameObjects()) engine().Destroy(*root, true);
    }
  }
  // Comes after the scene's removal so that the load's references cover the objects while they are
  // being taken down.
  ReleaseAssets(unloading.scene.assets);
  auto args = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
  args->Fill(unloading.scene.asset_name, std::move(unloading.user_data));
  Fire(std::move(args));
}

void SceneComponent::ForgetVanishedScenes() {
  // erase returns the next valid position, so the iterator advances by hand only when the entry is
  // kept.
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    if (engine().GetSceneByHandle(it->scene_handle) != nullptr) {
      ++it;
      continue;
    }
    engine().log().Warning("SceneComponent: the scene '{}' was unloaded from the engine directly",
                           it->asset_name);
    // The references are returned as in a normal unload, but no unload event is fired; the warning
    // is the only notice.
    ReleaseAssets(it->assets);
    it = loaded_.erase(it);
  }
}

// Gives back one reference per entry, as each entry stands for one successful load. Without a
// resource component the list is just emptied. Clearing it prevents a second release of the same
// references.
void SceneComponent::ReleaseAssets(std::vector<AssetPtr>& assets) {
  if (auto* resources = GetComponent<ResourceComponent>(engine()); resources != nullptr) {
    for (const AssetPtr& asset : assets) {
      if (asset) resources->UnloadAsset(asset);
    }
  }
  assets.clear();
}

void SceneComponent::Update() {
  // Looks only at loaded_, so a scene already waiting in unloading_ is not reported as vanished;
  // FinishUnload copes with that case.
  ForgetVanishedScenes();
  const std::int64_t frame = engine().time().frameCount();
  // Taken out first: what the objects do as they go may ask for more loads and unloads.
  std::vector<Unloading> due;
  for (auto it = unloading_.begin(); it != unloading_.end();) {
    // Strictly earlier, so a request made in the current frame always waits for a later one.
    if (it->asked_frame < frame) {
      due.push_back(std::move(*it));
      it = unloading_.erase(it);
    } else {
      ++it;
    }
  }
  // Requests made by the objects during this loop land in unloading_, not in due, and carry the
  // current frame, so a later Update picks them up.
  for (Unloading& unloading : due) FinishUnload(unloading);
}

void SceneComponent::OnDestroy() {
  // The manager's scenes go with it, quietly: nobody is left to hear their events.
  std::vector<Loaded> scenes = std::move(loaded_);
  // Unloads still waiting are carried out now with the loaded scenes, since no further Update will
  // come for them.
  for (Unloading& unloading : unloading_) scenes.push_back(std::move(unloading.scene));
  unloading_.clear();
  for (auto& loading : loading_) ReleaseAssets(loading->assets);
  // Once the records are gone, an answer that still arrives finds no load, or no component, and
  // its reference is handed straight back.
  loading_.clear();
  for (Loaded& scene : scenes) {
    if (engine::Scene* s = engine().GetSceneByHandle(scene.scene_handle)) engine().UnloadScene(*s);
    ReleaseAssets(scene.assets);
  }
}

// Queries -----------------------------------------------------------------------------------

bool SceneComponent::SceneIsLoaded(const std::string& sceneAssetName) const {
  return std::any_of(loaded_.begin(), loaded_.end(),
                     [&](const Loaded& l) { return l.asset_name == sceneAssetName; });
}

bool SceneComponent::SceneIsLoading(const std::string& sceneAssetName) const {
  return std::any_of(loading_.begin(), loading_.end(),
                     [&](const auto& l) { return l->asset_name == sceneAssetName; });
}

bool SceneComponent::SceneIsUnloading(const std::string& sceneAssetName) const {
  return std::any_of(unloading_.begin(), unloading_.end(),
                     [&](const Unloading& u) { return u.scene.asset_name == sceneAssetName; });
}

// Names come in the order the loads finished, because CompleteLoad appends and removals keep the
// order of the rest.
std::vector<std::string> SceneComponent::GetLoadedSceneAssetNames() const {
  std::vector<std::string> names;
  for (const Loaded& l : loaded_) names.push_back(l.asset_name);
  return names;
}

std::vector<std::string> SceneComponent::GetLoadingSceneAssetNames() const {
  std::vector<std::string> names;
  for (const auto& l : loading_) names.push_back(l->asset_name);
  return names;
}

std::vector<std::string> SceneComponent::GetUnloadingSceneAssetNames() const {
  std::vector<std::string> names;
  for (const Unloading& u : unloading_) names.push_back(u.scene.asset_name);
  return names;
}

// Works on the name alone, without checking that such a scene exists. "Assets/Maps/Town" followed
// by the scene extension gives "Town"; a name without the prefix or the extension gives an empty
// string.
std::string SceneComponent::GetSceneName(std::string_view sceneAssetName) {
  const std::string_view extension = engine::kSceneExtension;
  if (!sceneAssetName.starts_with(kSceneAssetPrefix) || !sceneAssetName.ends_with(extension))
    return {};
  std::string_view stem = sceneAssetName.substr(0, sceneAssetName.size() - extension.size());
  if (const std::size_t slash = stem.rfind('/'); slash != std::string_view::npos)
    stem.remove_prefix(slash + 1);
  return std::string(stem);
}

// Finds loaded scenes only, so one that is loading or waiting to be unloaded gives nullptr. So
// does one the engine has dropped but Update has not yet noticed.
engine::Scene* SceneComponent::GetScene(const std::string& sceneAssetName) const {
  for (const Loaded& l : loaded_) {
    if (l.asset_name == sceneAssetName) return engine().GetSceneByHandle(l.scene_handle);
  }
  return nullptr;
}

const std::any& SceneComponent::GetSceneUserData(const std::string& sceneAssetName) const {
  // A static empty value gives unknown names something to refer to. For a known scene the
  // reference points into loaded_ and should not be kept across loads or unloads.
  static const std::any kNone;
  for (const Loaded& l : loaded_) {
    if (l.asset_name == sceneAssetName) return l.user_data;
  }
  return kNone;
}

// Includes the scene asset itself, so a scene with three dependencies holds 4. Scenes not in
// loaded_ give 0, even if they hold references while loading or unloading.
int SceneComponent::HeldAssetCount(const std::string& sceneAssetName) const {
  for (const Loaded& l : loaded_) {
    if (l.asset_name == sceneAssetName) return static_cast<int>(l.assets.size());
  }
  return 0;
}

// Ownership of the arguments passes to the event component; without one they go back to the pool
// they were acquired from, and the event is dropped silently.
void SceneComponent::Fire(std::unique_ptr<GameEventArgs> args) {
  if (auto* bus = GetComponent<EventComponent>(engine()); bus != nullptr) {
    bus->Fire(this, std::move(args));
  } else {
    ReferencePool::Release(std::move(args));
  }
}

}  // namespace hearth::framework
