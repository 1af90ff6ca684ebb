#pragma once
// Loads a list of assets through the resource manager, keeps each loaded asset by name until it is
// unloaded, and reports every arrival and the end of a run on the event bus. The preload procedure
// runs it over the preload list before the main script starts; scripts may run it again for assets
// of their own. Owns one reference on every asset in PreAssets.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "framework/resource/asset.h"
#include "framework/core/framework_component.h"
#include "framework/resource/resource_component.h"

namespace hearth {

namespace framework {
class EventComponent;
}

class PreLoadComponent final : public framework::FrameworkComponent {
 public:
  explicit PreLoadComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}
  std::string_view type_name() const override { return "PreLoadComponent"; }

  std::map<std::string, framework::AssetPtr> PreAssets;  // loaded and not unloaded
  std::vector<std::string> loadFileList;                 // queued or still loading
  engine::Handle<framework::EventComponent> m_EventComponent;
  engine::Handle<framework::ResourceComponent> m_ResourceComponent;
  std::int32_t LoadProgressCount = 0;     // assets loaded in the current run
  std::int32_t MaxLoadProgressCount = 0;  // names queued when the current run started
  bool State = false;                     // a run is in progress

  // Queues a full asset name; ignored while a run is in progress.
  void AddPreLoad(const std::string& AssetPathName);
  // Loads every queued name at once; ignored while a run is in progress. A run with nothing
  // queued completes at once.
  void StartPreLoad();
  framework::AssetPtr GetAsset(const std::string& assetName) const;
  // Gives the asset back to the resource manager and forgets it; an unknown name is ignored.
  void UnLoadAsset(const std::string& assetName);

  // The names of the current (or last) run that could not be loaded, in the order they failed.
  // A failed name is logged with the reason and ends its part of the run, so a run with failures
  // still completes instead of waiting for ever.
  const std::vector<std::string>& failed_assets() const { return failed_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnLoaded(const std::string& assetName, const framework::AssetPtr& asset);
  void OnLoadFailed(const std::string& assetName, framework::LoadAssetStatus status,
                    const std::string& error);
  // Takes the first queued occurrence of the name; false when it is not queued.
  bool Dequeue(const std::string& assetName);
  void FinishRunIfDone();
  void Release(const framework::AssetPtr& asset);

  std::vector<std::string> failed_;
};

}  // namespace hearth
