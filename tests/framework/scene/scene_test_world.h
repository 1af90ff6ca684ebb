#pragma once
// A world for scene manager tests: a real engine with the event bus, the resource manager (in
// editor mode over a temporary source tree unless a test sets it up otherwise) and the scene
// manager; scene files written into that tree; a component whose field names an asset (loaded
// while the tree is built, the way the asset-naming fields of templates do); the manager's events
// as they are dispatched; and the counts a load must give back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/framework_test_world.h"
#include "framework/resource/resource_component.h"
#include "framework/scene/scene_component.h"
#include "framework/scene/scene_events.h"

namespace hearth::framework::testing {

// "AssetHolder": takes its "asset" now from the resource manager and gives it back when
// destroyed.
class AssetHolder final : public engine::Behaviour {
 public:
  explicit AssetHolder(engine::SceneObject& owner) : Behaviour(owner) {}
  ~AssetHolder() override { Release(); }
  void OnDestroy() override { Release(); }
  void set_asset(const std::string& name) {
    Release();
    auto* resources = GetComponent<ResourceComponent>(engine());
    if (resources == nullptr) throw std::runtime_error("no resource manager");
    Result<AssetPtr> loaded = resources->LoadAssetNow(name);
    if (!loaded) throw std::runtime_error(loaded.error());
    asset_ = *loaded;
  }
  const AssetPtr& asset() const { return asset_; }

 private:
  void Release() {
    if (!asset_) return;
    if (auto* resources = GetComponent<ResourceComponent>(engine())) resources->UnloadAsset(asset_);
    asset_.reset();
  }
  AssetPtr asset_;
};

// What must come back to where it was after a failed load or an unload.
struct SceneCounts {
  int scenes = 0;
  std::size_t objects = 0;
  std::size_t assets = 0;
  bool operator==(const SceneCounts&) const = default;
};

inline void PrintTo(const SceneCounts& c, std::ostream* os) {
  *os << "{scenes " << c.scenes << ", objects " << c.objects << ", assets " << c.assets << "}";
}

class SceneTestWorld {
 public:
  static constexpr const char* kSceneFolder = "Assets/Game/BuildResources/Scene/scene/";

  SceneTestWorld() {
    ReferencePool::ClearAll();
    RegisterComponentTypes(engine().factories());
    engine()
        .factories()
        .Register<AssetHolder>("AssetHolder")
        .Setter<std::string>("asset", [](AssetHolder& h, std::string name) { h.set_asset(name); });
    bus_ = &world_.Add<EventComponent>();
    resources_ = &world_.Add<ResourceComponent>();
    resources_->m_ResourceMode = static_cast<int>(ResourceMode::Editor);
    resources_->m_EditorAssetRoot = tree().string();
    scenes_ = &world_.Add<SceneComponent>();
    Listen();
  }
  ~SceneTestWorld() { ReferencePool::ClearAll(); }

  TestWorld& world() { return world_; }
  engine::Engine& engine() { return world_.engine(); }
  SceneComponent& scenes() { return *scenes_; }
  ResourceComponent& resources() { return *resources_; }
  std::filesystem::path tree() const { return world_.root() / "tree"; }
  std::vector<std::string>& events() { return events_; }

  static std::string ScenePath(const std::string& name) {
    return std::string(kSceneFolder) + name + ".scene";
  }
  // Writes an asset of the source tree; returns its name.
  std::string Write(const std::string& asset, const std::string& text) {
    engine::WriteFileAtomic(tree() / asset, text);
    return asset;
  }
  // A scene "name" of `objects` (a JSON array's items).
  std::string WriteScene(const std::string& name, const std::string& objects) {
    return Write(ScenePath(name), R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}");
  }
  // An object holding the asset, with a child holding it too.
  static std::string Holder(const std::string& name, const std::string& asset) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AssetHolder", "asset": ")" +
           asset +
           R"("}], "children": [{"name": "Child", "components": [{"type": "AssetHolder", )"
           R"("asset": ")" +
           asset + R"("}]}]})";
  }

  SceneCounts Counts() {
    return {world_.engine().sceneCount(), world_.engine().objects()->live_count(),
            resources_->loaded_asset_count()};
  }

  bool RunUntil(const std::function<bool()>& done) { return world_.RunUntil(done); }
  // Until nothing loads or unloads and the bus has dispatched the outcome.
  bool Settle() {
    return RunUntil([&] {
      return resources_->pending_load_count() == 0 &&
             scenes_->GetLoadingSceneAssetNames().empty() &&
             scenes_->GetUnloadingSceneAssetNames().empty();
    });
  }

  std::vector<std::string> failure_messages;

 private:
  void On(std::int32_t id, std::function<void(GameEventArgs&)> handle) {
    bus_->Subscribe(id, EventHandler([handle = std::move(handle)](
                                         engine::Object*, GameEventArgs& a) { handle(a); }));
  }
  static std::string Short(const std::string& asset) {
    const std::string name = SceneComponent::GetSceneName(asset);
    return name.empty() ? asset : name;
  }
  void Listen() {
    On(LoadSceneSuccessEventArgs::EventId(), [this](GameEventArgs& a) {
      auto& e = static_cast<LoadSceneSuccessEventArgs&>(a);
      events_.push_back("loaded:" + Short(e.SceneAssetName) + ":" + TextOf(e.UserData) +
                        (e.Duration >= 0 ? "" : ":negative duration"));
    });
    On(LoadSceneFailureEventArgs::EventId(), [this](GameEventArgs& a) {
      auto& e = static_cast<LoadSceneFailureEventArgs&>(a);
      events_.push_back("failed:" + Short(e.SceneAssetName) + ":" + TextOf(e.UserData));
      failure_messages.push_back(e.ErrorMessage);
    });
    On(LoadSceneUpdateEventArgs::EventId(), [this](GameEventArgs& a) {
      auto& e = static_cast<LoadSceneUpdateEventArgs&>(a);
      events_.push_back("progress:" + Short(e.SceneAssetName) + ":" +
                        std::to_string(static_cast<int>(e.Progress * 100 + 0.5f)) + ":" +
                        TextOf(e.UserData));
    });
    On(LoadSceneDependencyAssetEventArgs::EventId(), [this](GameEventArgs& a) {
      auto& e = static_cast<LoadSceneDependencyAssetEventArgs&>(a);
      events_.push_back("dependency:" + Short(e.SceneAssetName) + ":" + e.DependencyAssetName +
                        ":" + std::to_string(e.LoadedCount) + "/" + std::to_string(e.TotalCount));
    });
    On(UnloadSceneSuccessEventArgs::EventId(), [this](GameEventArgs& a) {
      auto& e = static_cast<UnloadSceneSuccessEventArgs&>(a);
      events_.push_back("unloaded:" + Short(e.SceneAssetName) + ":" + TextOf(e.UserData));
    });
    On(UnloadSceneFailureEventArgs::EventId(), [this](GameEventArgs& a) {
      auto& e = static_cast<UnloadSceneFailureEventArgs&>(a);
      events_.push_back("unload failed:" + Short(e.SceneAssetName) + ":" + TextOf(e.UserData));
    });
  }

  TestWorld world_;
  EventComponent* bus_ = nullptr;
  ResourceComponent* resources_ = nullptr;
  SceneComponent* scenes_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace hearth::framework::testing
