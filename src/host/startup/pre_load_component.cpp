/*
 * Runs a batch of asset loads and counts the answers. AddPreLoad fills loadFileList, StartPreLoad
 * fixes the size of the run and asks the resource component for each name, and the answers come
 * back through OnLoaded or OnLoadFailed. Both take the name off the queue before counting it, then
 * let FinishRunIfDone decide whether the run is over. Start has to come before StartPreLoad, since
 * it looks up the event bus and the resource component; without the latter each name fails as
 * NotReady.
 */
#include "host/startup/pre_load_component.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/engine.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "host/startup/pre_load_events.h"

namespace hearth {

namespace {

// Keeps a log line readable for an empty name, which would otherwise show as a bare pair of
// quotes.
std::string Quoted(const std::string& name) {
  return name.empty() ? std::string("an empty asset name") : fmt::format("'{}'", name);
}

template <class T>
void FireOn(framework::EventComponent* bus, engine::Object* sender, std::unique_ptr<T> args,
            engine::Logger& log) {
  // The arguments come from the pool, so with no bus to take them over they are returned here.
  if (bus == nullptr) {
    log.Warning("PreLoadComponent: no event bus; event dropped");
    framework::ReferencePool::Release(std::move(args));
    return;
  }
  bus->Fire(sender, std::move(args));
}
}  // namespace

void PreLoadComponent::Start() {
  m_EventComponent = engine::Handle<framework::EventComponent>(
      framework::GetComponent<framework::EventComponent>(engine()));
  m_ResourceComponent = engine::Handle<framework::ResourceComponent>(
      framework::GetComponent<framework::ResourceComponent>(engine()));
}

void PreLoadComponent::AddPreLoad(const std::string& AssetPathName) {
  if (State) return;
  loadFileList.push_back(AssetPathName);
}

void PreLoadComponent::StartPreLoad() {
  if (State) return;
  // Set before any answer can come: FinishRunIfDone does nothing while State is false, so even the
  // empty run below needs it.
  State = true;
  LoadProgressCount = 0;
  // Fixed now because each answer shortens loadFileList. With two names and no resource manager,
  // the first failure makes 1 of 2 and the run goes on; the second makes 2 of 2 and ends it.
  MaxLoadProgressCount = static_cast<std::int32_t>(loadFileList.size());
  failed_.clear();
  if (loadFileList.empty()) {
    FinishRunIfDone();
    return;
  }
  framework::ResourceComponent* resource = m_ResourceComponent.Get();
  // The callbacks hold this handle and check it, as an answer may arrive after the component is
  // gone.
  const engine::Handle<PreLoadComponent> self(this);
  // A copy: failures without a resource manager change the queue while it is walked.
  const std::vector<std::string> names = loadFileList;
  for (const std::string& name : names) {
    if (resource == nullptr) {
      OnLoadFailed(name, framework::LoadAssetStatus::NotReady, "there is no resource manager");
      continue;
    }
    resource->LoadAsset(
        name,
        [self](const std::string& assetName, const framework::AssetPtr& asset, float,
               const std::any&) {
          if (PreLoadComponent* me = self.Get(); me != nullptr) me->OnLoaded(assetName, asset);
        },
        [self](const std::string& assetName, framework::LoadAssetStatus status,
               const std::string& error, const std::any&) {
          if (PreLoadComponent* me = self.Get(); me != nullptr) {
            me->OnLoadFailed(assetName, status, error);
          }
        });
  }
}

// Null for a name that is still loading, has failed or was unloaded. The caller gets no reference
// of its own, so UnLoadAsset gives the asset back even if someone still holds the pointer.
framework::AssetPtr PreLoadComponent::GetAsset(const std::string& assetName) const {
  const auto it = PreAssets.find(assetName);
  return it == PreAssets.end() ? nullptr : it->second;
}

void PreLoadComponent::UnLoadAsset(const std::string& assetName) {
  const auto it = PreAssets.find(assetName);
  if (it == PreAssets.end()) return;
  // Has to precede the erase, which destroys the map entry that holds the pointer.
  Release(it->second);
  PreAssets.erase(it);
}

// Removes a single occurrence, so a name queued twice stays queued for its second answer.
bool PreLoadComponent::Dequeue(const std::string& assetName) {
  const auto it = std::find(loadFileList.begin(), loadFileList.end(), assetName);
  if (it == loadFileList.end()) return false;
  loadFileList.erase(it);
  return true;
}

void PreLoadComponent::OnLoaded(const std::string& assetName, const framework::AssetPtr& asset) {
  // Every load holds a reference: one that nobody keeps goes back at once.
  if (!Dequeue(assetName)) {
    Release(asset);
    return;
  }
  if (const auto [it, added] = PreAssets.emplace(assetName, asset); !added) {
    Release(asset);  // the same name loaded twice: one entry, one reference
  }
  // A duplicate counts too: "a" queued twice reports 1 of 2, then 2 of 2, with one entry in
  // PreAssets.
  ++LoadProgressCount;
  auto args = framework::ReferencePool::Acquire<PreLoadCompleteEventArgs>();
  args->Fill(LoadProgressCount, MaxLoadProgressCount, assetName, std::any(asset));
  FireOn(m_EventComponent.Get(), this, std::move(args), engine().log());
  FinishRunIfDone();
}

void PreLoadComponent::OnLoadFailed(const std::string& assetName, framework::LoadAssetStatus status,
                                    const std::string& error) {
  // A failure for a name no longer queued is neither logged nor counted.
  if (!Dequeue(assetName)) return;
  engine().log().Error("PreLoadComponent: cannot preload {} ({}): {}", Quoted(assetName),
                       framework::LoadAssetStatusName(status), error);
  failed_.push_back(assetName);
  FinishRunIfDone();
}

void PreLoadComponent::FinishRunIfDone() {
  // Failures count as finished: of three names, two loaded and one failed make 3, which is not
  // below 3, so the run ends. An empty run passes with 0 of 0.
  const auto finished = LoadProgressCount + static_cast<std::int32_t>(failed_.size());
  if (!State || finished < MaxLoadProgressCount) return;
  auto args = framework::ReferencePool::Acquire<PreLoadAllCompleteEventArgs>();
  args->Fill();
  FireOn(m_EventComponent.Get(), this, std::move(args), engine().log());
  State = false;
}

void PreLoadComponent::Release(const framework::AssetPtr& asset) {
  if (framework::ResourceComponent* resource = m_ResourceComponent.Get(); resource != nullptr) {
    resource->UnloadAsset(asset);
  }
}

void PreLoadComponent::OnDestroy() {
  for (const auto& [name, asset] : PreAssets) Release(asset);
  PreAssets.clear();
  // With the queue empty, a load that still reaches OnLoaded fails Dequeue, and its reference goes
  // back instead of being stored.
  loadFileList.clear();
}

}  // namespace hearth
