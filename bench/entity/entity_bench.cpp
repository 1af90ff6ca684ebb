// The entity manager with script-less entities (a logic that does nothing), on the main thread,
// the template loaded and the group's pool warmed with one hidden instance per show:
// - pooled show+hide pairs: a round is N shows, the frames until all are shown (a show completes
//   on a later frame), then N hides; pairs per second of wall time, the frames included (the
//   event bus dispatches the show and hide events in them). Target: 200,000 pairs per second.
// - the per-frame update of 10,000 shown entities: ns per entity per frame, the frame included.
// Prints each figure on one line; the best of several repetitions.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/files.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/entity/entity_component.h"
#include "framework/resource/resource_component.h"
#include "support/test_engine.h"

namespace {

namespace f = hearth::framework;
using Clock = std::chrono::steady_clock;

constexpr int kPairsPerRound = 1000;
constexpr int kRounds = 200;
constexpr int kRepetitions = 5;
constexpr int kUpdatedEntities = 10000;
constexpr int kUpdateFrames = 200;
constexpr double kTargetPairsPerSecond = 200000;
constexpr const char* kAsset = "Assets/Entities/Prop.template";

class EmptyLogic : public f::EntityLogic {
 public:
  using EntityLogic::EntityLogic;
};

class BenchWorld {
 public:
  BenchWorld() : folder_(std::filesystem::temp_directory_path() / "hearth_entity_bench") {
    std::filesystem::remove_all(folder_);
    hearth::engine::WriteFileAtomic(folder_ / "tree" / kAsset,
                                    R"({"name": "Prop", "children": [{"name": "Mesh"}]})");
    engine_ = hearth::testing::MakeTestEngine(folder_, 1.0 / 60);
    f::RegisterComponentTypes(engine_->factories());
    hearth::engine::SceneObject& object = engine_->CreateObject("Framework");
    object.AddComponent<f::EventComponent>();
    resources_ = &object.AddComponent<f::ResourceComponent>();
    resources_->m_ResourceMode = static_cast<int>(f::ResourceMode::Editor);
    resources_->m_EditorAssetRoot = (folder_ / "tree").string();
    entities_ = &object.AddComponent<f::EntityComponent>();
    entities_->AddEntityGroup("Props", 1e9f, 1 << 20, 1e9f, 0);
  }
  ~BenchWorld() {
    engine_.reset();
    f::ReferencePool::ClearAll();
    std::filesystem::remove_all(folder_);
  }

  void ShowAll(int count) {
    for (int id = 0; id < count; ++id) entities_->ShowEntity<EmptyLogic>(id, kAsset, "Props");
  }
  void HideAll(int count) {
    for (int id = 0; id < count; ++id) entities_->HideEntity(id);
  }
  void FramesUntilShown(int count) {
    while (entities_->EntityCount() < count) {
      if (entities_->EntityCount() == 0 && entities_->GetAllLoadingEntityIds().empty()) {
        std::fprintf(stderr, "the shows failed\n");
        std::exit(1);
      }
      engine_->RunFrame();
    }
  }
  hearth::engine::Engine& engine() { return *engine_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<hearth::engine::Engine> engine_;
  f::ResourceComponent* resources_ = nullptr;
  f::EntityComponent* entities_ = nullptr;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double PooledPairsPerSecond() {
  BenchWorld world;
  world.ShowAll(kPairsPerRound);  // loads the template and makes the instances once
  world.FramesUntilShown(kPairsPerRound);
  world.HideAll(kPairsPerRound);
  double best = 0;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
      world.ShowAll(kPairsPerRound);
      world.FramesUntilShown(kPairsPerRound);
      world.HideAll(kPairsPerRound);
    }
    best = std::max(best, kPairsPerRound * kRounds / SecondsSince(start));
  }
  return best;
}

double UpdateNanosecondsPerEntity() {
  BenchWorld world;
  world.ShowAll(kUpdatedEntities);
  world.FramesUntilShown(kUpdatedEntities);
  double best = 1e300;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kUpdateFrames; ++frame) world.engine().RunFrame();
    best = std::min(best, SecondsSince(start) * 1e9 / kUpdateFrames / kUpdatedEntities);
  }
  return best;
}

}  // namespace

int main() {
  const double pairs = PooledPairsPerSecond();
  std::printf(
      "entity pooled show+hide (%d per round, frames included): %.0f pairs/s, target >= "
      "%.0f pairs/s: %s\n",
      kPairsPerRound, pairs, kTargetPairsPerSecond,
      pairs >= kTargetPairsPerSecond ? "met" : "NOT met");
  std::printf(
      "entity update of %d shown script-less entities: %.1f ns per entity per frame "
      "(the whole frame included)\n",
      kUpdatedEntities, UpdateNanosecondsPerEntity());
  return 0;
}
