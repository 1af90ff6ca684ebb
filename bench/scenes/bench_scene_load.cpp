// Scene loads through the framework's scene manager, from a pack made by the content build:
// - a generated scene of 2,000 objects, each a copy of one of a library of object templates
//   (a few components, a field naming an asset, a child), loaded with SceneComponent from the
//   package folder (the scene asset read from its pack, parsed and checked, the assets its
//   objects name loaded, the objects made and woken) against instantiating the same templates,
//   already parsed and with their assets in memory, into a scene. Target: at most 1.5 times.
// - the same scene loaded and unloaded 100 times: resident memory after the last unload within
//   5% of the baseline after the first, and no growth of live objects or loaded assets.
// Prints each figure with its target and "met" or "NOT met" on one line; the ratio is the
// median of paired ratios over several repetitions.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/object_template.h"
#include "engine/scene_loader.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/resource/resource_component.h"
#include "framework/scene/scene_component.h"
#include "framework/scene/scene_events.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"
#include "support/test_engine.h"

namespace {

namespace f = hearth::framework;
namespace e = hearth::engine;
using Clock = std::chrono::steady_clock;

constexpr int kObjects = 2000;
constexpr int kTemplates = 12;
constexpr int kPropAssets = 24;
constexpr int kRepetitions = 7;
constexpr int kCycles = 100;
constexpr double kTargetRatio = 1.5;
constexpr double kTargetMemoryGrowth = 0.05;
const std::string kRoot = "Assets/Game/BuildResources/";
const std::string kScene = kRoot + "Scene/scene/Bench.scene";

// A game's prop: names a content asset it takes from the resource manager while its tree is
// built (the way the asset-naming fields of templates do) and gives back when destroyed.
class BenchProp final : public e::Behaviour {
 public:
  explicit BenchProp(e::SceneObject& owner) : Behaviour(owner) {}
  ~BenchProp() override { Release(); }
  void OnDestroy() override { Release(); }
  void Awake() override { woke = true; }
  void set_asset(const std::string& name) {
    if (auto* resources = f::GetComponent<f::ResourceComponent>(engine())) {
      auto loaded = resources->LoadAssetNow(name);
      if (!loaded) throw std::runtime_error(loaded.error());
      asset_ = *loaded;
    }
  }
  float weight = 0;
  int kind = 0;
  bool woke = false;

 private:
  void Release() {
    if (!asset_) return;
    if (auto* resources = f::GetComponent<f::ResourceComponent>(engine())) {
      resources->UnloadAsset(asset_);
    }
    asset_.reset();
  }
  f::AssetPtr asset_;
};

std::string TemplateAsset(int k) {
  return kRoot + "Props/Prop" + std::to_string(k) + ".template";
}
std::string PropAsset(int n) {
  return kRoot + "Props/Data/p" + std::to_string(n) + ".bytes";
}

// Template k: a root with a prop, a collider and a serial number, and a child with a prop.
std::string TemplateJson(int k, const std::string& name, int x, int z) {
  const std::string pos = "[" + std::to_string(x) + ", 0, " + std::to_string(z) + "]";
  return R"({"name": ")" + name + R"(", "tag": "Untagged", "position": )" + pos +
         R"(, "components": [
      {"type": "BenchProp", "asset": ")" +
         PropAsset(k % kPropAssets) + R"(", "weight": )" + std::to_string(k) + R"(.5, "kind": )" +
         std::to_string(k) + R"(},
      {"type": "BoxCollider", "size": [1, 2, 1], "isTrigger": false},
      {"type": "SerialNumber", "ID": )" +
         std::to_string(k) + R"(}],
    "children": [{"name": "Top", "position": [0, 2, 0], "components": [
      {"type": "BenchProp", "asset": ")" +
         PropAsset((k * 7 + 3) % kPropAssets) + R"(", "kind": 1}]}]})";
}

struct Placement {
  int template_index;
  int x, z;
};

std::vector<Placement> Placements() {
  std::vector<Placement> out;
  for (int i = 0; i < kObjects; ++i) out.push_back({(i * 5) % kTemplates, i % 50, i / 50});
  return out;
}

void RegisterBenchTypes(e::ComponentFactory& factory) {
  f::RegisterComponentTypes(factory);
  factory.Register<BenchProp>("BenchProp")
      .Setter<std::string>("asset", [](BenchProp& p, std::string name) { p.set_asset(name); })
      .Field("weight", &BenchProp::weight)
      .Field("kind", &BenchProp::kind);
}

// The source tree and the content build's package folder.
std::filesystem::path BuildContent(const std::filesystem::path& folder,
                                   const std::string& public_key) {
  const std::filesystem::path game = folder / "game";
  for (int n = 0; n < kPropAssets; ++n) {
    e::WriteFileAtomic(game / PropAsset(n), std::string(2048 + n * 64, static_cast<char>('a' + n)));
  }
  for (int k = 0; k < kTemplates; ++k) {
    e::WriteFileAtomic(game / TemplateAsset(k), TemplateJson(k, "Prop" + std::to_string(k), 0, 0));
  }
  std::string scene = R"({"name": "Bench", "objects": [)";
  int i = 0;
  for (const Placement& p : Placements()) {
    if (i > 0) scene += ",\n";
    scene += TemplateJson(p.template_index, "Object" + std::to_string(i++), p.x, p.z);
  }
  scene += "]}";
  e::WriteFileAtomic(game / kScene, scene);
  e::WriteFileAtomic(game / (kRoot + "Lua/main.lua"), "print('bench')");
  e::WriteFileAtomic(folder / "build.json", R"({"headerName": "BENCHLUA",
    "keyText": "bench-key-16char", "platforms": ["and"], "appVersion": "1.0.0",
    "signingKeyFile": "keys/content.key", "updateUrl": "http://cdn.invalid/bench"})");
  const std::filesystem::path out = folder / "out";
  hearth::tools::ContentBuilder(game, hearth::tools::BuildConfig::Load(folder / "build.json"), out)
      .Build();
  return out / hearth::tools::ContentBuilder::kPackageFolder;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// An engine with the event bus, the resource manager over the package folder and the scene
// manager; the bus tells when a load or an unload is over.
class World {
 public:
  World(const std::filesystem::path& folder, const std::filesystem::path& package,
        const std::string& public_key) {
    engine_ = hearth::testing::MakeTestEngine(folder / "run", 1.0 / 60);
    RegisterBenchTypes(engine_->factories());
    e::SceneObject& framework = engine_->CreateObject("Framework");
    bus_ = &framework.AddComponent<f::EventComponent>();
    resources_ = &framework.AddComponent<f::ResourceComponent>();
    resources_->m_ResourceMode = static_cast<int>(f::ResourceMode::Package);
    resources_->m_ReadOnlyPath = package.string();
    resources_->m_VersionListPublicKey = public_key;
    scenes_ = &framework.AddComponent<f::SceneComponent>();
    bus_->Subscribe(f::LoadSceneSuccessEventArgs::EventId(),
                    f::EventHandler([this](e::Object*, f::GameEventArgs&) { loaded_ = true; }));
    bus_->Subscribe(f::LoadSceneFailureEventArgs::EventId(),
                    f::EventHandler([this](e::Object*, f::GameEventArgs& a) {
                      failed_ = static_cast<f::LoadSceneFailureEventArgs&>(a).ErrorMessage;
                    }));
    bus_->Subscribe(f::UnloadSceneSuccessEventArgs::EventId(),
                    f::EventHandler([this](e::Object*, f::GameEventArgs&) { unloaded_ = true; }));
    bool ready = false;
    resources_->InitResources([&ready] { ready = true; });
    while (!ready) engine_->RunFrame();
    engine_->RunFrame();
  }
  ~World() { f::ReferencePool::ClearAll(); }

  e::Engine& engine() { return *engine_; }
  f::ResourceComponent& resources() { return *resources_; }

  // Seconds from the request to the success event.
  double Load() {
    loaded_ = false;
    const auto start = Clock::now();
    scenes_->LoadScene(kScene);
    while (!loaded_ && failed_.empty()) engine_->RunFrame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!failed_.empty()) {
      std::fprintf(stderr, "the scene failed to load: %s\n", failed_.c_str());
      std::exit(1);
    }
    return seconds;
  }
  void Unload() {
    unloaded_ = false;
    scenes_->UnloadScene(kScene);
    while (!unloaded_) engine_->RunFrame();
  }

  // Seconds to instantiate the already parsed templates into a new scene, assets in memory.
  double Instantiate(const std::vector<std::shared_ptr<e::ObjectTemplate>>& library) {
    const std::vector<Placement> placements = Placements();
    e::Scene& previous = engine_->active_scene();
    const auto start = Clock::now();
    e::Scene& scene = engine_->CreateScene("Direct", "Direct");
    engine_->SetActiveScene(scene);
    for (const Placement& p : placements) {
      e::SceneObject& object = library[p.template_index]->Instantiate(*engine_);
      object.transform().set_localPosition(
          e::Vector3(static_cast<float>(p.x), 0, static_cast<float>(p.z)));
    }
    engine_->SetActiveScene(previous);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    engine_->UnloadScene(scene);
    return seconds;
  }

 private:
  std::unique_ptr<e::Engine> engine_;
  f::EventComponent* bus_ = nullptr;
  f::ResourceComponent* resources_ = nullptr;
  f::SceneComponent* scenes_ = nullptr;
  bool loaded_ = false;
  bool unloaded_ = false;
  std::string failed_;
};

const char* Verdict(bool met) {
  return met ? "met" : "NOT met";
}

}  // namespace

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "hearth_scene_bench";
  std::filesystem::remove_all(folder);
  const std::string public_key =
      hearth::tools::KeyFile::Generate(folder / "keys/content.key", true);
  const std::filesystem::path package = BuildContent(folder, public_key);

  // (a) the scene manager's load against instantiating the same templates from memory.
  World world(folder, package, public_key);
  std::vector<std::shared_ptr<e::ObjectTemplate>> library;
  std::vector<f::AssetPtr> warm;  // the direct path finds its assets in memory
  for (int k = 0; k < kTemplates; ++k) {
    const auto text = e::ReadFileText(folder / "game" / TemplateAsset(k));
    library.push_back(e::ObjectTemplate::Parse(*text, TemplateAsset(k), world.engine().factories(),
                                               world.engine().layers()));
  }
  for (int n = 0; n < kPropAssets; ++n)
    warm.push_back(*world.resources().LoadAssetNow(PropAsset(n)));
  if (std::getenv("BENCH_PARTS") != nullptr) {
    const auto text = e::ReadFileText(folder / "game" / kScene);
    for (int i = 0; i < 3; ++i) {
      auto t0 = Clock::now();
      auto file = e::ParseScene(world.engine(), *text, kScene);
      auto t1 = Clock::now();
      e::Scene& s = e::InstantiateScene(world.engine(), *file, false);
      auto t2 = Clock::now();
      world.engine().UnloadScene(s);
      auto t3 = Clock::now();
      std::printf("parse %.2f ms, instantiate %.2f ms, unload %.2f ms, texts %zu\n",
                  std::chrono::duration<double, std::milli>(t1 - t0).count(),
                  std::chrono::duration<double, std::milli>(t2 - t1).count(),
                  std::chrono::duration<double, std::milli>(t3 - t2).count(),
                  file->FieldTexts().size());
    }
  }
  std::vector<double> ratios;
  double load_seconds = 0, direct_seconds = 0;
  for (int r = 0; r < kRepetitions + 1; ++r) {
    // Alternate which runs first, so neither always finds the caches warm.
    double load = 0, direct = 0;
    if (r % 2 == 0) {
      load = world.Load();
      world.Unload();
      direct = world.Instantiate(library);
    } else {
      direct = world.Instantiate(library);
      load = world.Load();
      world.Unload();
    }
    if (r == 0) continue;  // warm-up
    ratios.push_back(load / direct);
    load_seconds += load;
    direct_seconds += direct;
  }
  for (const f::AssetPtr& asset : warm) world.resources().UnloadAsset(asset);
  const double ratio = Median(ratios);
  std::printf(
      "scene of %d objects from a pack through SceneComponent: %.2f ms; templates from "
      "memory: %.2f ms (means)\n",
      kObjects, 1000 * load_seconds / kRepetitions, 1000 * direct_seconds / kRepetitions);
  std::printf("scene load / direct instantiation: %.2fx (target at most %.1fx): %s\n", ratio,
              kTargetRatio, Verdict(ratio <= kTargetRatio));

  // (b) load and unload 100 times.
  world.Load();
  world.Unload();
  for (int i = 0; i < 3; ++i) world.engine().RunFrame();
  const long baseline_kb = ResidentKilobytes();
  const std::size_t baseline_objects = world.engine().objects()->live_count();
  const std::size_t baseline_assets = world.resources().loaded_asset_count();
  std::size_t most_objects = 0, most_assets = 0;
  for (int i = 0; i < kCycles; ++i) {
    world.Load();
    world.Unload();
    most_objects = std::max(most_objects, world.engine().objects()->live_count());
    most_assets = std::max(most_assets, world.resources().loaded_asset_count());
  }
  for (int i = 0; i < 3; ++i) world.engine().RunFrame();
  const long after_kb = ResidentKilobytes();
  const double growth = baseline_kb > 0 ? static_cast<double>(after_kb - baseline_kb) /
                                              static_cast<double>(baseline_kb)
                                        : 0;
  std::printf(
      "resident memory after %d loads and unloads: %ld KiB against %ld KiB after the "
      "first, %+.2f%% (target within %.0f%%): %s\n",
      kCycles, after_kb, baseline_kb, 100 * growth, 100 * kTargetMemoryGrowth,
      Verdict(growth <= kTargetMemoryGrowth));
  std::printf(
      "live objects after each unload: at most %zu against %zu after the first (target "
      "no growth): %s\n",
      most_objects, baseline_objects, Verdict(most_objects <= baseline_objects));
  std::printf(
      "loaded assets after each unload: at most %zu against %zu after the first (target "
      "no growth): %s\n",
      most_assets, baseline_assets, Verdict(most_assets <= baseline_assets));
  return 0;
}
