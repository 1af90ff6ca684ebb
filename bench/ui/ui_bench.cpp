// Script windows through the real host, driven from Lua as games drive them
// (ClientApp.UI:OpenUI with a UILuaData, SafeCloseUIForm), ten windows in each UI group:
// - 1,000 different windows (one asset each, sharing one package) opened for the first time:
//   template loaded, parsed and instantiated, package referenced, script bound, OnInit, OnOpen,
//   whose GetOrCreateWindow builds the main window from the package;
// - the same 1,000 reopened from the UI-form manager's instance pool: OnOpen only, the main
//   window fetched from the window's cache;
// - closing them (the cleanup, OnClose, the close event, the window list);
// - building a 500-object window from its package.
// Each for a small main window (3 objects) and a typical one (100 objects). Prints the cost per
// operation (best repetition) and the ratio pooled reopen / first open (target: at most 0.1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene_loader.h"
#include "framework/resource/resource_component.h"
#include "framework/ui_forms/ui_component.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/host.h"
#include "host/luahost/lua_component.h"
#include "host/ui/ui_extension.h"
#include "lua/lua_bridge.h"
#include "support/test_engine.h"
#include "uikit/stage.h"

namespace {

using hearth::ClientApp;
namespace fs = std::filesystem;

constexpr int kWindows = 1000;
// A game keeps a few windows in each group, not a thousand.
constexpr int kWindowsPerGroup = 10;
constexpr int kBigObjects = 500;

constexpr const char* kStartScene = R"({
  "name": "Start",
  "objects": [
    {"name": "Base", "components": [{"type": "BaseComponent"}]},
    {"name": "Event", "components": [{"type": "EventComponent"}]},
    {"name": "Resource", "components": [{"type": "ResourceComponent", "m_ResourceMode": 3}]},
    {"name": "UI", "components": [{"type": "UIComponent", "m_InstanceCapacity": 100000}]},
    {"name": "Lua", "components": [{"type": "LuaComponent"}]},
    {"name": "Timer", "components": [{"type": "TimerComponent"}]},
    {"name": "UIPackage", "components": [{"type": "UIPackageManager"}]},
    {"name": "UIStage", "components": [{"type": "UIStage"}]},
    {"name": "ClientApp", "components": [{"type": "ClientApp"}]}
  ]
})";

// What a typical window script does: fetches its main window at every open.
constexpr const char* kWindowScript = R"(
  opens = 0
  function OnInit(d) inits = (inits or 0) + 1 end
  function OnOpen(d)
    opens = opens + 1
    main = self:GetOrCreateWindow(MainWindowName, nil, false)
  end
  function OnClose(d) end
)";

// The game side of the benchmark: opens every window, closes them.
constexpr const char* kDriver = R"(
  function OpenAll(count, perGroup)
    serials = {}
    for i = 0, count - 1 do
      serials[i + 1] = ClientApp.UI:OpenUI('Win' .. i, 'G' .. (i // perGroup),
                                           UILuaData('ui.bench.win'))
    end
  end
  function CloseAll()
    for _, serial in ipairs(serials) do ClientApp.UI:SafeCloseUIForm(serial) end
  end
)";
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A component of `objects` objects: panels of one component and nine texts.
std::string Panels(int objects) {
  std::string children;
  for (int panel = 0; panel < objects / 10; ++panel) {
    if (panel > 0) children += ",";
    children +=
        R"({"type": "component", "name": "panel)" + std::to_string(panel) + R"(", "children": [)";
    for (int i = 0; i < 9; ++i) {
      children += std::string(i > 0 ? "," : "") + R"({"type": "text", "name": "t)" +
                  std::to_string(i) + R"(", "text": "x"})";
    }
    children += "]}";
  }
  return children;
}

std::string PackageJson() {
  return R"({"id": "p_bench", "name": "Bench", "items": [
    {"id": "i_small", "name": "Small", "type": "component", "width": 400, "height": 300,
     "children": [{"type": "text", "name": "title"}, {"type": "button", "name": "_CloseUIButton"}]},
    {"id": "i_typical", "name": "Typical", "type": "component", "width": 800, "height": 600,
     "children": [)" +
         Panels(100) + R"(]},
    {"id": "i_big", "name": "Big", "type": "component", "width": 800, "height": 600,
     "children": [)" +
         Panels(kBigObjects) + "]}]}";
}

// One booted host with the window asset "Win", its package and its script, whose main window is
// the package item `mainWindow`.
class World {
 public:
  explicit World(const std::string& mainWindow) {
    const fs::path assets = dir_.path() / "Assets/Game/BuildResources/UI";
    WriteFile(assets / "Packages/Bench_fui.bytes", PackageJson());
    for (int i = 0; i < kWindows; ++i) {
      const std::string name = "Win" + std::to_string(i);
      WriteFile(assets / ("Prefabs/" + name + ".template"),
                R"({"name": ")" + name + R"(", "components": [
                  {"type": "UIAssets", "PackageName": "Bench",
                   "AllBytes": ["Assets/Game/BuildResources/UI/Packages/Bench_fui.bytes"]},
                  {"type": "UILogic"}]})");
    }
    ClientApp::ResetStatics();
    hearth::UIExtension::ResetLists();
    engine_ = hearth::testing::MakeTestEngine(dir_.path());
    hearth::RegisterHost(engine_->factories());
    hearth::engine::LoadScene(*engine_, kStartScene, "Assets/Game/Start.scene");
    engine_->RunFrame();
    ClientApp::Component<hearth::framework::ResourceComponent>()->m_EditorAssetRoot =
        dir_.path().string();
    for (int group = 0; group < kWindows / kWindowsPerGroup; ++group) {
      ClientApp::Component<hearth::framework::UIComponent>()->AddUIGroup(
          "G" + std::to_string(group), group);
    }
    const std::string script = kWindowScript;
    ClientApp::Component<hearth::LuaComponent>()->AddScripts(
        hearth::AssetUtility::GetLuaScriptsPath("ui/bench/win"),
        hearth::engine::Bytes(script.begin(), script.end()));
    lua().SetGlobal("MainWindowName", mainWindow);
    lua().Run<void>(kDriver, "=driver");
  }
  ~World() {
    engine_.reset();
    ClientApp::ResetStatics();
    hearth::UIExtension::ResetLists();
  }

  void OpenAll() { lua().Run<void>(open_all_, "=open"); }
  void CloseAll() { lua().Run<void>("CloseAll()", "=close"); }
  // Frames until nothing is loading (the templates come from the reader thread).
  void Settle() {
    while (!ClientApp::Component<hearth::framework::UIComponent>()
                ->GetAllLoadingUIFormSerialIds()
                .empty()) {
      engine_->RunFrame();
      std::this_thread::yield();
    }
    engine_->RunFrame();
  }
  int OpenCount() const {
    return static_cast<int>(
        ClientApp::Component<hearth::framework::UIComponent>()->GetAllLoadedUIForms().size());
  }
  hearth::engine::Engine& engine() { return *engine_; }
  hearth::lua::State& lua() { return *ClientApp::Component<hearth::LuaComponent>()->Env(); }

 private:
  hearth::testing::TempDir dir_;
  std::unique_ptr<hearth::engine::Engine> engine_;
  const std::string open_all_ =
      "OpenAll(" + std::to_string(kWindows) + ", " + std::to_string(kWindowsPerGroup) + ")";
};

const char* MainWindowOf(const benchmark::State& bench) {
  return bench.range(0) == 0 ? "Small" : "Typical";
}

void BM_FirstOpen(benchmark::State& bench) {
  for (auto _ : bench) {
    bench.PauseTiming();
    auto world = std::make_unique<World>(MainWindowOf(bench));
    bench.ResumeTiming();
    world->OpenAll();
    world->Settle();
    bench.PauseTiming();
    if (world->OpenCount() != kWindows) {
      bench.SkipWithError("not every window opened");
      break;
    }
    world.reset();
    bench.ResumeTiming();
  }
  bench.SetItemsProcessed(bench.iterations() * kWindows);
}

// Kept between benchmarks; main empties it while the statics the worlds use still live.
std::map<std::string, std::unique_ptr<World>>& PooledWorlds() {
  static std::map<std::string, std::unique_ptr<World>> worlds;
  return worlds;
}

// A world whose instance pool holds every window, closed, between iterations.
World& PooledWorld(const char* mainWindow) {
  auto& worlds = PooledWorlds();
  if (!worlds[mainWindow]) {
    worlds.clear();  // one world at a time: the registry is static
    auto fresh = std::make_unique<World>(mainWindow);
    fresh->OpenAll();
    fresh->Settle();
    fresh->CloseAll();
    fresh->engine().RunFrame();
    worlds[mainWindow] = std::move(fresh);
  }
  return *worlds[mainWindow];
}

void BM_PooledReopen(benchmark::State& bench) {
  World& world = PooledWorld(MainWindowOf(bench));
  for (auto _ : bench) {
    world.OpenAll();
    bench.PauseTiming();
    if (world.OpenCount() != kWindows) {
      bench.SkipWithError("a reopen did not come from the pool");
      break;
    }
    world.CloseAll();
    world.engine().RunFrame();  // the bus delivers the queued events
    bench.ResumeTiming();
  }
  bench.SetItemsProcessed(bench.iterations() * kWindows);
}

void BM_Close(benchmark::State& bench) {
  World& world = PooledWorld(MainWindowOf(bench));
  for (auto _ : bench) {
    bench.PauseTiming();
    world.OpenAll();
    bench.ResumeTiming();
    world.CloseAll();
    bench.PauseTiming();
    world.engine().RunFrame();
    bench.ResumeTiming();
  }
  bench.SetItemsProcessed(bench.iterations() * kWindows);
}

void BM_BuildBigWindow(benchmark::State& bench) {
  World& world = PooledWorld("Small");
  hearth::uikit::PackageRegistry& packages = hearth::uikit::Stage::Of(world.engine()).packages();
  for (auto _ : bench) {
    auto window = packages.CreateObject("Bench", "Big");
    benchmark::DoNotOptimize(window.get());
    window->Dispose();
  }
  bench.SetItemsProcessed(bench.iterations());
}

// Keeps the best (lowest) time per item of each benchmark over its repetitions.
class BestReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      const auto items = run.counters.find("items_per_second");
      if (items == run.counters.end()) continue;
      const double us = 1e6 / items->second.value;
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      auto [it, inserted] = best_.emplace(name, us);
      if (!inserted) it->second = std::min(it->second, us);
    }
  }
  double Best(const std::string& name) const {
    auto it = best_.find(name);
    return it == best_.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
  }

 private:
  std::map<std::string, double> best_;
};

void PrintWindow(const BestReporter& reporter, const char* what, const char* arg) {
  const double first = reporter.Best(std::string("BM_FirstOpen/") + arg);
  const double reopen = reporter.Best(std::string("BM_PooledReopen/") + arg);
  std::printf("%s main window\n", what);
  std::printf("  %-42s %10.2f us\n", "first open", first);
  std::printf("  %-42s %10.2f us\n", "pooled reopen", reopen);
  std::printf("  %-42s %10.2f us\n", "close", reporter.Best(std::string("BM_Close/") + arg));
  std::printf("  %-42s %10.3f     (target <= 0.10: %s)\n", "ratio pooled reopen / first open",
              reopen / first, reopen / first <= 0.1 ? "met" : "NOT met");
}

}  // namespace

BENCHMARK(BM_FirstOpen)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PooledReopen)->Arg(0)->Arg(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Close)->Arg(0)->Arg(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBigWindow)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PooledWorlds().clear();
  std::printf(
      "\nScript windows, us per window (best of the repetitions; 1,000 windows, %d per "
      "UI group)\n",
      kWindowsPerGroup);
  PrintWindow(reporter, "small (3 objects)", "0");
  PrintWindow(reporter, "typical (100 objects)", "1");
  std::printf("%-44s %10.2f us\n", "build a 500-object window from its package",
              reporter.Best("BM_BuildBigWindow/"));
  benchmark::Shutdown();
  return 0;
}
