// The toolkit's draw list of the demo's main window (Main_fui.bytes, with the texts its script
// sets): rebuilt with nothing changed (what every frame costs; target well under 1 ms), with
// one text changed (one layout), and built with a fresh text system (fonts loaded, glyphs
// rasterized). Reported in microseconds per build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/bytes.h"
#include "uikit/package_registry.h"
#include "uikit/ui_draw_builder.h"
#include "uikit/ui_text_field.h"

namespace {

using namespace hearth;

engine::Bytes DrawBenchMainPackage() {
  auto path = std::filesystem::path(__FILE__).parent_path() /
              "../../demo/Assets/Game/BuildResources/UI/Main_fui.bytes";
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return engine::ToBytes(text.str());
}

struct DrawBenchWindow {
  uikit::PackageRegistry registry;
  std::shared_ptr<uikit::UiRoot> root = std::make_shared<uikit::UiRoot>();
  std::shared_ptr<uikit::UiTextField> gold;

  DrawBenchWindow() {
    root->set_size({720, 1280});
    registry.AddPackage(DrawBenchMainPackage(), "Main_fui", "Main_", nullptr);
    auto main = std::dynamic_pointer_cast<uikit::UiComponent>(registry.CreateObject("Main", "Main"));
    if (!main) throw std::runtime_error("the demo's main window did not build");
    root->AddChild(main);
    auto panel = main->GetChild("mx_panel").As<uikit::UiComponent>().get();
    panel->GetChild("mx_account").As<uikit::UiTextField>().get()->set_text("欢迎回来，player_one");
    gold = panel->GetChild("mx_gold").As<uikit::UiTextField>().get();
    gold->set_text("1200");
  }
};

void BM_DrawListUnchanged(benchmark::State& state) {
  DrawBenchWindow window;
  text::TextSystem text;
  uikit::DrawListBuilder builder(text, &window.registry);
  uikit::UiDrawList list;
  builder.Build(*window.root, list);
  for (auto _ : state) {
    builder.Build(*window.root, list);
    benchmark::DoNotOptimize(list.batches.data());
  }
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
}

void BM_DrawListOneTextChanged(benchmark::State& state) {
  DrawBenchWindow window;
  text::TextSystem text;
  uikit::DrawListBuilder builder(text, &window.registry);
  uikit::UiDrawList list;
  builder.Build(*window.root, list);
  int gold = 1200;
  for (auto _ : state) {
    window.gold->set_text(std::to_string(++gold));  // a new text each time: a layout each time
    builder.Build(*window.root, list);
    benchmark::DoNotOptimize(list.batches.data());
  }
}

void BM_DrawListFreshText(benchmark::State& state) {
  DrawBenchWindow window;
  uikit::UiDrawList list;
  for (auto _ : state) {
    text::TextSystem text;
    uikit::DrawListBuilder builder(text, &window.registry);
    builder.Build(*window.root, list);
    benchmark::DoNotOptimize(list.batches.data());
  }
}

BENCHMARK(BM_DrawListUnchanged)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListOneTextChanged)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListFreshText)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
