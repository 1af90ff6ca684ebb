// Script-bound entities through the real host (the entity manager, the Lua host, EntityLogic),
// on the main thread:
// - the per-frame update of 10,000 shown entities whose scripts define OnUpdate: the entity
//   manager's update (its walk over the live logics, each logic's slot, the script call) against
//   a loop of bare lua_rawgeti + lua_pcall over the same Lua functions with the same arguments.
//   Target: at most 1.1 times the bare loop.
// - pooled show+hide pairs of entities bound to a script (EntityExtension.ShowEntity with one
//   record, the frames until all are shown, then the hides): pairs per second of wall time, the
//   frames included. Target: at least 50,000 pairs per second.
// Prints each figure with its target and "met" or "NOT met" on one line: the update as the median
// of paired ratios over several repetitions, the pairs per second as the best repetition.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/scene_loader.h"
#include "framework/core/reference_pool.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/resource/resource_component.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/entities/entity_extension.h"
#include "host/entities/entity_logic.h"
#include "host/host.h"
#include "host/luahost/lua_component.h"
#include "lua/lua_bridge.h"
#include "support/test_engine.h"

namespace {

using hearth::ClientApp;
namespace f = hearth::framework;
using Clock = std::chrono::steady_clock;

constexpr int kUpdated = 10000;
constexpr int kUpdateFrames = 100;
constexpr int kPairsPerRound = 1000;
constexpr int kRounds = 50;
constexpr int kRepetitions = 9;
constexpr double kTargetRatio = 1.1;
constexpr double kTargetPairsPerSecond = 50000;
constexpr const char* kAsset = "Assets/Game/BuildResources/Entity/Monster.template";

constexpr const char* kStartScene = R"({"name": "Start", "objects": [
  {"name": "Base", "components": [{"type": "BaseComponent"}]},
  {"name": "Event", "components": [{"type": "EventComponent"}]},
  {"name": "Resource", "components": [{"type": "ResourceComponent", "m_ResourceMode": 3}]},
  {"name": "Entity", "components": [{"type": "EntityComponent"}]},
  {"name": "Lua", "components": [{"type": "LuaComponent"}]},
  {"name": "Timer", "components": [{"type": "TimerComponent"}]},
  {"name": "ClientApp", "components": [{"type": "ClientApp"}]}]})";

// What a typical entity script does every frame: a little state of its own.
constexpr const char* kScript = R"(
  walked = 0
  function OnInit(d) end
  function OnShow(d) end
  function OnHide(d) end
  function OnUpdate(dt, real) walked = walked + dt end
)";

class World {
 public:
  World() : folder_(std::filesystem::temp_directory_path() / "hearth_entities_bench") {
    std::filesystem::remove_all(folder_);
    hearth::engine::WriteFileAtomic(folder_ / "tree" / kAsset,
                                    R"({"name": "Monster", "children": [{"name": "Body"}]})");
    ClientApp::ResetStatics();
    engine_ = hearth::testing::MakeTestEngine(folder_, 1.0 / 60);
    hearth::RegisterHost(engine_->factories());
    hearth::engine::LoadScene(*engine_, kStartScene, "Assets/Game/Start.scene");
    engine_->RunFrame();
    ClientApp::Component<f::ResourceComponent>()->m_EditorAssetRoot = (folder_ / "tree").string();
    entities_ = ClientApp::Get<f::EntityComponent>();
    entities_->AddEntityGroup("Monster", 1e9f, 1 << 20, 1e9f, 0);
    const std::string script = kScript;
    ClientApp::Component<hearth::LuaComponent>()->AddScripts(
        hearth::AssetUtility::GetLuaScriptsPath("game/bench/monster"),
        hearth::engine::Bytes(script.begin(), script.end()));
    record_ = std::make_shared<hearth::EntityLuaData>("game.bench.monster");
  }
  ~World() {
    engine_.reset();
    ClientApp::ResetStatics();
    f::ReferencePool::ClearAll();
    std::filesystem::remove_all(folder_);
  }

  void ShowAll(int count) {
    for (int id = 1; id <= count; ++id) {
      hearth::EntityExtension::ShowEntity(*entities_, id, kAsset, "Monster", record_);
    }
  }
  void HideAll(int count) {
    for (int id = 1; id <= count; ++id) entities_->HideEntity(id);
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
  f::EntityComponent& entities() { return *entities_; }
  hearth::engine::Engine& engine() { return *engine_; }
  lua_State* L() { return ClientApp::Component<hearth::LuaComponent>()->Env()->get(); }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<hearth::engine::Engine> engine_;
  f::EntityComponent* entities_ = nullptr;
  std::shared_ptr<hearth::EntityLuaData> record_;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Registry references to each shown entity's OnUpdate, the functions the manager calls.
std::vector<int> UpdateFunctions(World& world) {
  std::vector<int> refs;
  lua_State* L = world.L();
  for (f::Entity* entity : world.entities().GetAllLoadedEntities()) {
    auto* logic = dynamic_cast<hearth::EntityLogic*>(entity->Logic());
    logic->environment().table().Get("OnUpdate").Push(L);
    refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
  }
  return refs;
}

double BareLoopSeconds(lua_State* L, const std::vector<int>& refs, float dt) {
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < kUpdateFrames; ++frame) {
    for (int ref : refs) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pushnumber(L, dt);
      lua_pushnumber(L, dt);
      if (lua_pcall(L, 2, 0, 0) != LUA_OK) lua_pop(L, 1);
    }
  }
  return SecondsSince(start);
}

double ManagerSeconds(World& world) {
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < kUpdateFrames; ++frame) world.entities().Update();
  return SecondsSince(start);
}

struct UpdateFigures {
  double manager_ns = 0;  // medians per entity
  double bare_ns = 0;
  double ratio = 0;  // the median of the paired ratios, and their spread
  double low = 0;
  double high = 0;
};

// Each repetition times the bare loop and the manager on the same functions; the ratio of the
// pair is taken per repetition, so the machine's drift between repetitions cancels.
UpdateFigures UpdateRatio() {
  World world;
  world.ShowAll(kUpdated);
  world.FramesUntilShown(kUpdated);
  const std::vector<int> refs = UpdateFunctions(world);
  const float dt = world.engine().time().deltaTime();
  std::vector<double> manager;
  std::vector<double> bare;
  std::vector<double> ratios;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    // Whichever runs second finds more of the scripts' data in cache: the order alternates.
    if (repetition % 2 == 0) {
      bare.push_back(BareLoopSeconds(world.L(), refs, dt));
      manager.push_back(ManagerSeconds(world));
    } else {
      manager.push_back(ManagerSeconds(world));
      bare.push_back(BareLoopSeconds(world.L(), refs, dt));
    }
    ratios.push_back(manager.back() / bare.back());
  }
  for (int ref : refs) luaL_unref(world.L(), LUA_REGISTRYINDEX, ref);
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double per_entity = 1e9 / kUpdateFrames / kUpdated;
  return {median(manager) * per_entity, median(bare) * per_entity, median(ratios),
          *std::min_element(ratios.begin(), ratios.end()),
          *std::max_element(ratios.begin(), ratios.end())};
}

double PooledPairsPerSecond() {
  World world;
  world.ShowAll(kPairsPerRound);  // loads the template, makes and binds the instances once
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

}  // namespace

int main() {
  const UpdateFigures u = UpdateRatio();
  std::printf(
      "entities update of %d script-bound entities with OnUpdate: %.1f ns per entity against "
      "%.1f ns of bare lua_rawgeti + lua_pcall (medians), ratio %.3f (pairwise median of %d, "
      "%.2f-%.2f), target <= %.2f: %s\n",
      kUpdated, u.manager_ns, u.bare_ns, u.ratio, kRepetitions, u.low, u.high, kTargetRatio,
      u.ratio <= kTargetRatio ? "met" : "NOT met");
  const double pairs = PooledPairsPerSecond();
  std::printf(
      "entities pooled show+hide of script-bound entities (%d per round, frames included): %.0f "
      "pairs/s, target >= %.0f pairs/s: %s\n",
      kPairsPerRound, pairs, kTargetPairsPerSecond,
      pairs >= kTargetPairsPerSecond ? "met" : "NOT met");
  return 0;
}
