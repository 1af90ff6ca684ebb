/*
 * Loads assets by name, shares them between callers by reference count, and fronts the resource
 * updater. LoadAsset queues a waiter; the file or pack is read on the worker, then decoding and
 * callbacks run when Update pumps the queue. LoadAssetNow does the same steps at once on the
 * calling thread. Outside editor mode, loads need a version list and pack locations, from
 * InitResources or from the updater, depending on the mode. The waiting and loaded maps have no
 * lock, so loads and unloads belong on the thread that calls Update.
 */
#include "framework/resource/resource_component.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/files.h"
#include "engine/log.h"
#include "framework/core/background_queue.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/resource/asset_decoder.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/pack_file.h"
#include "framework/resource/resource_updater.h"
#include "framework/resource/version_list.h"

namespace hearth::framework {

namespace {
using Clock = std::chrono::steady_clock;

// Where the bytes of an asset come from.
struct Source {
  std::filesystem::path file;  // editor mode: the file itself; otherwise the pack
  // Decides in Read whether the bytes come through the pack cache or straight from the file.
  bool in_pack = false;
};

// Filled by Read and then consumed by Finish or LoadAssetNow. Status starts as Success, so Read
// sets it only on failure.
struct ReadOutcome {
  engine::Bytes bytes;
  LoadAssetStatus status = LoadAssetStatus::Success;
  std::string error;
  std::filesystem::path unreadable_pack;  // a pack whose bytes failed their checks
};

// Works on bytes, so a space becomes %20 and each byte of a UTF-8 letter gets its own escape. A
// percent sign is not in the plain set and becomes %25, so a path that already looks escaped is
// escaped again.
std::string PercentEncodePath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 from turning negative, which isalnum and the kHex
  // index could not take.
  for (unsigned char c : path) {
    const bool plain =
        std::isalnum(c) ||
        std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}
}  // namespace

std::string_view LoadAssetStatusName(LoadAssetStatus status) {
  switch (status) {
    case LoadAssetStatus::Success:
      return "Success";
    case LoadAssetStatus::NotExist:
      return "NotExist";
    case LoadAssetStatus::NotReady:
      return "NotReady";
    case LoadAssetStatus::AssetError:
      return "AssetError";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

// Holds the state behind the component. A load passes through StartLoad, Read and Finish and ends
// in Succeed or Fail, which take all waiters of the name at once.
struct ResourceComponent::Impl {
  struct Waiter {
    LoadAssetSuccess success;
    LoadAssetFailure failure;
    std::any user_data;
    // When LoadAsset was called; Succeed reports the time since then, so waiting in the queue
    // counts too.
    Clock::time_point started;
  };
  // One cached asset; UnloadAsset removes it when the references run out.
  struct Loaded {
    AssetPtr asset;
    int references = 0;
  };
  // Opened packs by path, used by the worker thread only (content-addressed: a path never
  // changes its content).
  struct PackCache {
    // LoadAssetNow reads on its own thread while the worker may be reading too. The lock is held
    // through Open, so two readers do not open the same pack twice.
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<PackFile>> packs;
    std::shared_ptr<PackFile> Get(const std::filesystem::path& path) {
      std::lock_guard lock(mutex);
      auto& slot = packs[path.string()];
      // If Open throws, the slot stays null and the next Get tries again.
      if (!slot) slot = PackFile::Open(path);
      return slot;
    }
  };

  explicit Impl(ResourceComponent& owner)
      : self(owner),
        updater(owner.engine().log(), queue, [this](auto args) { Fire(std::move(args)); }) {}

  void Fire(std::unique_ptr<GameEventArgs> args) {
    FireOnBus(self.engine(), &self, std::move(args),
              "no event component: resource update event dropped");
  }

  // Built anew for each updater call, so a changed field takes effect with the next call.
  ResourceUpdater::Settings Settings() const {
    ResourceUpdater::Settings s;
    s.read_only = self.ReadOnlyPath();
    s.read_write = self.ReadWritePath();
    s.public_key_hex = self.m_VersionListPublicKey;
    s.prefix = self.m_UpdatePrefixUri;
    s.retry_count = self.m_UpdateRetryCount;
    s.concurrency = self.m_DownloadConcurrency;
    s.timeout_seconds = self.m_DownloadTimeoutSeconds;
    s.retry_delay_seconds = self.m_UpdateRetryDelaySeconds;
    s.retry_max_delay_seconds = self.m_UpdateRetryMaxDelaySeconds;
    s.deadline_seconds = self.m_DownloadDeadlineSeconds;
    return s;
  }

  // The version list and pack locations that loads use in the current mode.
  const VersionList* List() const {
    // Null means not ready, in either mode; Locate and resources_ready depend on that.
    if (self.resource_mode() == ResourceMode::Updatable)
      return updater.ready() ? updater.list().get() : nullptr;
    return package_ready ? package_list.get() : nullptr;
  }
  const std::map<std::string, std::filesystem::path>& Locations() const {
    return self.resource_mode() == ResourceMode::Updatable ? updater.locations()
                                                           : package_locations;
  }

  static std::string NotReady(const std::string& name) {
    return fmt::format("resources are not ready (packs not initialised or updated): {}", name);
  }

  // Where to read `name` from, or a status saying why it cannot be read.
  LoadAssetStatus Locate(const std::string& name, Source& source, std::string& error) const {
    // Editor mode reads loose files and needs neither a version list nor an init step.
    if (self.resource_mode() == ResourceMode::Editor) {
      try {
        source.file = engine::JoinInside(self.EditorAssetRoot(), name);
      } catch (const engine::FileError& e) {
        error = e.what();
        return LoadAssetStatus::NotExist;
      }
      std::error_code ec;
      if (!std::filesystem::is_regular_file(source.file, ec)) {
        error = fmt::format("no asset of this name: {}", name);
        return LoadAssetStatus::NotExist;
      }
      return LoadAssetStatus::Success;
    }
    const VersionList* list = List();
    if (list == nullptr) {
      error = NotReady(name);
      return LoadAssetStatus::NotReady;
    }
    const VersionList::Pack* pack = list->PackOf(name);
    // A name missing from the list is NotExist, while a listed name whose pack has no location yet
    // is NotReady below.
    if (pack == nullptr) {
      error = fmt::format("no asset of this name: {}", name);
      return LoadAssetStatus::NotExist;
    }
    const auto at = Locations().find(pack->name);
    if (at == Locations().end()) {
      error = NotReady(name);
      return LoadAssetStatus::NotReady;
    }
    source.file = at->second;
    source.in_pack = true;
    return LoadAssetStatus::Success;
  }

  // Worker thread: the stored bytes of one asset.
  static void Read(const std::string& name, const Source& source, PackCache& cache,
                   ReadOutcome& out) {
    // Exceptions end up in the outcome instead of leaving the worker, so the waiters still get
    // their answer.
    try {
      if (!source.in_pack) {
        auto bytes = engine::ReadFileBytes(source.file);
        if (!bytes) throw std::runtime_error(fmt::format("cannot read {}", source.file.string()));
        out.bytes = std::move(*bytes);
        return;
      }
      const std::shared_ptr<PackFile> pack = cache.Get(source.file);
      const PackFile::Entry* entry = pack->Find(name);
      if (entry == nullptr)
        throw PackError("{}: the pack does not hold {}", source.file.string(), name);
      out.bytes = pack->Read(*entry);
    } catch (const PackError& e) {
      // This handler stands apart from the general one because only a PackError marks the pack as
      // unreadable; an ordinary read error does not.
      out.status = LoadAssetStatus::AssetError;
      out.error = e.what();
      if (source.in_pack) out.unreadable_pack = source.file;
    } catch (const std::exception& e) {
      out.status = LoadAssetStatus::AssetError;
      out.error = e.what();
    }
  }

  void StartLoad(const std::string& name) {
    Source source;
    std::string error;
    const LoadAssetStatus status = Locate(name, source, error);
    if (status != LoadAssetStatus::Success) {
      // The failure goes through the queue with no work attached, so callbacks run from Update and
      // not inside the caller's LoadAsset.
      queue.Post(nullptr, [this, name, status, error] { Fail(name, status, error); });
      return;
    }
    // Shared by both steps: the worker fills it, and the completion reads it afterwards.
    auto outcome = std::make_shared<ReadOutcome>();
    queue.Post(
        [name, source, outcome, cache = pack_cache] { Read(name, source, *cache, *outcome); },
        [this, name, outcome] { Finish(name, *outcome); });
  }

  void Finish(const std::string& name, ReadOutcome& outcome) {
    // The updater hears of the bad pack before the waiters do, so a callback that reacts to the
    // failure finds it already reported.
    if (!outcome.unreadable_pack.empty()) updater.DistrustPack(outcome.unreadable_pack);
    if (outcome.status != LoadAssetStatus::Success)
      return Fail(name, outcome.status, outcome.error);
    AssetPtr asset;
    try {
      // Decoding runs here and not on the worker, as it uses the engine's factories and layers.
      // The bytes are moved, which leaves the outcome empty.
      asset = AssetDecoder::Decode(name, std::move(outcome.bytes), self.engine().factories(),
                                   self.engine().layers());
    } catch (const std::exception& e) {
      return Fail(name, LoadAssetStatus::AssetError, e.what());
    }
    Succeed(name, asset);
  }

  void Succeed(const std::string& name, const AssetPtr& read) {
    // Taken out before any callback runs, so a callback that loads the same name starts a new list
    // instead of growing the one being walked.
    std::vector<Waiter> waiters = TakeWaiters(name);
    Loaded& slot = loaded[name];
    // An asset cached meanwhile (a synchronous load, say) wins, so every holder shares one.
    if (!slot.asset) slot = {read, 0};
    // A local copy, because a callback may unload the asset and erase the slot while others still
    // wait for it.
    const AssetPtr asset = slot.asset;
    // All references are counted before the first callback. With three waiters the count is 3, so
    // one that unloads at once leaves 2 and the asset stays cached. A waiter without a success
    // callback holds a reference as well.
    slot.references += static_cast<int>(waiters.size());
    const Clock::time_point now = Clock::now();
    for (Waiter& w : waiters) {
      if (!w.success) continue;
      const float seconds = std::chrono::duration<float>(now - w.started).count();
      Guard([&] { w.success(name, asset, seconds, w.user_data); });
    }
  }

  void Fail(const std::string& name, LoadAssetStatus status, const std::string& error) {
    std::vector<Waiter> waiters = TakeWaiters(name);
    for (Waiter& w : waiters) {
      if (w.failure) {
        Guard([&] { w.failure(name, status, error, w.user_data); });
      } else {
        // Without a failure callback the error would be lost, so it goes to the log, once for each
        // such waiter.
        self.engine().log().Warning("LoadAsset failed: {}", error);
      }
    }
  }

  // Removing the entry marks the load as over: the next LoadAsset of this name counts as the first
  // again.
  std::vector<Waiter> TakeWaiters(const std::string& name) {
    const auto it = waiting.find(name);
    if (it == waiting.end()) return {};
    std::vector<Waiter> waiters = std::move(it->second);
    waiting.erase(it);
    return waiters;
  }

  template <class F>
  void Guard(F&& call) {
    // One callback that throws must not keep the remaining waiters from their answer.
    try {
      call();
    } catch (const std::exception& e) {
      self.engine().log().Error("resource callback raised: {}", e.what());
    }
  }

  ResourceComponent& self;
  // Must stay declared before updater: members are built in declaration order, and the constructor
  // passes queue to the updater.
  BackgroundQueue queue;
  ResourceUpdater updater;
  std::shared_ptr<PackCache> pack_cache = std::make_shared<PackCache>();
  // A name with waiters already has a load or a cached delivery on its way; later callers only
  // join the list.
  std::map<std::string, std::vector<Waiter>> waiting;
  std::unordered_map<std::string, Loaded> loaded;
  std::shared_ptr<const VersionList> package_list;
  std::map<std::string, std::filesystem::path> package_locations;
  bool package_ready = false;
};

ResourceComponent::ResourceComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner), impl_(std::make_unique<Impl>(*this)) {}

ResourceComponent::~ResourceComponent() = default;

ResourceMode ResourceComponent::resource_mode() const {
  const BaseComponent* base = GetComponent<BaseComponent>(engine());
  // The base component's editor switch overrides the mode set on this component.
  if (base != nullptr && base->EditorResourceMode()) return ResourceMode::Editor;
  return static_cast<ResourceMode>(m_ResourceMode);
}

std::filesystem::path ResourceComponent::EditorAssetRoot() const {
  return m_EditorAssetRoot.empty() ? std::filesystem::current_path()
                                   : std::filesystem::path(m_EditorAssetRoot);
}

std::string ResourceComponent::ReadOnlyPath() const {
  // An empty field falls back to the application's own folder; ReadWritePath does the same.
  return m_ReadOnlyPath.empty() ? engine().application().streamingAssetsPath() : m_ReadOnlyPath;
}

std::string ResourceComponent::ReadWritePath() const {
  return m_ReadWritePath.empty() ? engine().application().persistentDataPath() : m_ReadWritePath;
}

std::string ResourceComponent::GetRemotePath(const std::string& path) {
  if (path.find("://") != std::string::npos) return path;
  const std::string absolute = std::filesystem::absolute(path).lexically_normal().generic_string();
  return "file://" + PercentEncodePath(absolute);
}

std::string ResourceComponent::GetRegularPath(const std::string& path) {
  std::string regular = path;
  std::replace(regular.begin(), regular.end(), '\\', '/');
  return regular;
}

void ResourceComponent::LoadAsset(const std::string& assetName, LoadAssetSuccess success,
                                  LoadAssetFailure failure, std::any userData) {
  Impl& m = *impl_;
  auto& waiters = m.waiting[assetName];
  // Read before the push, since afterwards the list is never empty. Only the first caller starts
  // work.
  const bool first = waiters.empty();
  waiters.push_back({std::move(success), std::move(failure), std::move(userData), Clock::now()});
  if (!first) return;
  if (const auto it = m.loaded.find(assetName); it != m.loaded.end()) {
    // A cached asset is also delivered through the queue, so the callback does not run inside this
    // call. The lambda holds the asset; if it is unloaded before the pump, Succeed puts it back in
    // the cache.
    m.queue.Post(nullptr,
                 [&m, assetName, asset = it->second.asset] { m.Succeed(assetName, asset); });
    return;
  }
  m.StartLoad(assetName);
}

Result<AssetPtr> ResourceComponent::LoadAssetNow(const std::string& assetName) {
  Impl& m = *impl_;
  if (const auto it = m.loaded.find(assetName); it != m.loaded.end()) {
    // Each successful call adds one reference that the caller must give back with UnloadAsset.
    ++it->second.references;
    return it->second.asset;
  }
  Source source;
  std::string error;
  if (m.Locate(assetName, source, error) != LoadAssetStatus::Success) return Fail(error);
  ReadOutcome outcome;
  Impl::Read(assetName, source, *m.pack_cache, outcome);
  if (outcome.status != LoadAssetStatus::Success) return Fail(outcome.error);
  AssetPtr asset;
  try {
    asset = AssetDecoder::Decode(assetName, std::move(outcome.bytes), engine().factories(),
                                 engine().layers());
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // Starts at one for this caller. If two waiters for the same name are still queued, Succeed
  // keeps this asset and raises the count to 3. Failures return earlier and leave nothing in the
  // cache.
  m.loaded[assetName] = {asset, 1};
  return asset;
}

bool ResourceComponent::UnloadAsset(const AssetPtr& asset) {
  if (asset) {
    const auto it = impl_->loaded.find(asset->name());
    // Compares the object and not just the name, so a stale pointer from before a reload cannot
    // release a reference to the newer asset.
    if (it != impl_->loaded.end() && it->second.asset == asset) {
      if (--it->second.references <= 0) impl_->loaded.erase(it);
      return true;
    }
  }
  engine().log().Warning("UnloadAsset: not an asset loaded by this resource manager: {}",
                         asset ? asset->name() : std::string("null"));
  return false;
}

bool ResourceComponent::HasAsset(const std::string& assetName) const {
  Source source;
  std::string error;
  // Also false while resources are not ready. In pack modes this looks only at the list and the
  // locations and does not open the pack.
  return impl_->Locate(assetName, source, error) == LoadAssetStatus::Success;
}

int ResourceComponent::ReferenceCount(const std::string& assetName) const {
  const auto it = impl_->loaded.find(assetName);
  return it == impl_->loaded.end() ? 0 : it->second.references;
}

std::size_t ResourceComponent::loaded_asset_count() const {
  return impl_->loaded.size();
}

std::size_t ResourceComponent::pending_load_count() const {
  std::size_t count = 0;
  // Counts callers and not names: two waiters for one asset make 2.
  for (const auto& [name, waiters] : impl_->waiting) count += waiters.size();
  return count;
}

void ResourceComponent::InitResources(InitResourcesComplete complete) {
  struct Outcome {
    std::shared_ptr<const VersionList> list;
    std::map<std::string, std::filesystem::path> locations;
    std::vector<std::string> problems;
  };
  auto outcome = std::make_shared<Outcome>();
  // Folder and key are copied here so that the worker step does not read the component's fields.
  const std::filesystem::path folder = ReadOnlyPath();
  const std::string key_hex = m_VersionListPublicKey;
  impl_->queue.Post(
      [outcome, folder, key_hex] {
        const std::filesystem::path path = folder / ContentLayout::kVersionListFile;
        try {
          const auto bytes = engine::ReadFileBytes(path);
          if (!bytes) throw VersionListError("cannot read {}", path.string());
          const auto key = Ed25519::ParsePublicKey(key_hex);
          outcome->list = std::make_shared<const VersionList>(
              key ? VersionList::Verify(*bytes, *key, path.string())
                  : VersionList::ReadUnverified(*bytes, path.string()));
        } catch (const std::exception& e) {
          outcome->problems.push_back(fmt::format("InitResources: {}", e.what()));
          // Leaves without a pack scan. If the list was never set, the completion keeps the
          // previous state.
          return;
        }
        for (const VersionList::Pack& pack : outcome->list->packs) {
          const std::filesystem::path file = folder / pack.path();
          std::error_code ec;
          const auto size = std::filesystem::file_size(file, ec);
          // Only the length is compared here. A pack that fails is left out of the locations while
          // the others stay usable, and its assets report NotReady.
          if (ec || static_cast<std::int64_t>(size) != pack.compressed_length) {
            outcome->problems.push_back(fmt::format(
                "InitResources: pack missing or of the wrong length: {}", file.string()));
            continue;
          }
          outcome->locations[pack.name] = file;
        }
      },
      [this, outcome, complete] {
        for (const std::string& problem : outcome->problems) engine().log().Error(problem);
        // List, locations and flag are set together on the pumping thread, so loads do not see a
        // half-filled state.
        if (outcome->list) {
          impl_->package_list = outcome->list;
          impl_->package_locations = outcome->locations;
          impl_->package_ready = true;
        }
        // Called after a failure too; resources_ready tells whether loads can work.
        if (complete) complete();
      });
}

bool ResourceComponent::resources_ready() const {
  // Loose files need no preparation; the other modes are ready once List returns a list.
  if (resource_mode() == ResourceMode::Editor) return true;
  return impl_->List() != nullptr;
}

CheckVersionListResult ResourceComponent::CheckVersionList(int latestInternalResourceVersion) {
  return impl_->updater.CheckVersionList(impl_->Settings(), latestInternalResourceVersion);
}

void ResourceComponent::UpdateVersionList(int versionListLength, int versionListHashCode,
                                          int versionListZipLength, int versionListZipHashCode,
                                          UpdateVersionListSuccess success,
                                          UpdateVersionListFailure failure) {
  impl_->updater.UpdateVersionList(impl_->Settings(), versionListLength, versionListHashCode,
                                   versionListZipLength, versionListZipHashCode, std::move(success),
                                   std::move(failure));
}

void ResourceComponent::CheckResources(CheckResourcesComplete complete) {
  impl_->updater.CheckResources(impl_->Settings(), std::move(complete));
}

void ResourceComponent::UpdateResources(UpdateResourcesComplete complete) {
  impl_->updater.UpdateResources(impl_->Settings(), std::move(complete));
}

int ResourceComponent::update_waiting_count() const {
  return impl_->updater.waiting_count();
}

bool ResourceComponent::updating() const {
  return impl_->updater.updating();
}

void ResourceComponent::Update() {
  impl_->updater.Poll();
  // Load and init completions run from here, so without regular Update calls no LoadAsset callback
  // arrives. The handler logs what escapes a completion, such as an exception from the
  // InitResources callback, which Guard does not cover.
  impl_->queue.Pump(
      [this](const char* what) { engine().log().Error("resource callback raised: {}", what); });
}

void ResourceComponent::OnDestroy() {
  impl_->updater.Shutdown();
}

}  // namespace hearth::framework
