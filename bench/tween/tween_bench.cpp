// 100,000 running float tweens ticked in one frame against a hand-written loop that computes
// the same OutQuad values and calls the same std::function setters. Ticks and loops alternate
// over the repetitions, so each pair ran under the same machine load; prints ns per tween for
// each and the pairwise median ratio tweens / hand loop (target <= 2x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "tween/tweens.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTweens = 100000;
constexpr float kFrame = 1.0f / 60;
constexpr float kTarget = 2.0f;
constexpr int kFramesPerRun = 20;

// The values the setters write and their ends; the same closures feed both sides.
struct World {
  World() : values(kTweens, 0), ends(kTweens), durations(kTweens) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> end(-100, 100);
    // Long enough that no tween ends while measured.
    std::uniform_real_distribution<float> duration(1000, 5000);
    for (int i = 0; i < kTweens; ++i) {
      ends[i] = end(rng);
      durations[i] = duration(rng);
    }
  }
  std::function<void(float)> Setter(int i) {
    float* slot = &values[i];
    return [slot](float v) { *slot = v; };
  }
  std::vector<float> values;
  std::vector<float> ends;
  std::vector<float> durations;
};

// The hand-written equivalent: elapsed time, share, OutQuad, lerp, setter.
class HandLoop {
 public:
  explicit HandLoop(World& world) {
    entries_.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      entries_.push_back({world.Setter(i), world.values[i], world.ends[i], 0, world.durations[i]});
    }
  }
  void Tick(float seconds) {
    for (Entry& e : entries_) {
      e.elapsed += seconds;
      const float t = std::min(e.elapsed / e.duration, 1.0f);
      const float eased = 1 - (1 - t) * (1 - t);
      e.setter(e.start + (e.end - e.start) * eased);
    }
  }

 private:
  struct Entry {
    std::function<void(float)> setter;
    float start;
    float end;
    float elapsed;
    float duration;
  };
  std::vector<Entry> entries_;
};

class TweenList {
 public:
  explicit TweenList(World& world) {
    for (int i = 0; i < kTweens; ++i) {
      const float* slot = &world.values[i];
      tweens_.To<float>([slot] { return *slot; }, world.Setter(i), world.ends[i],
                        world.durations[i]);
    }
    tweens_.Tick(0, 0);  // every tween has started (read its start value)
  }
  void Tick(float seconds) { tweens_.Tick(seconds, seconds); }
  int active() const { return tweens_.active_count(); }

 private:
  hearth::tween::Tweens tweens_;
};

// ns per tween of the fastest of kFramesPerRun ticks.
template <class Runner>
double MeasureRun(Runner& runner) {
  double best = 1e300;
  for (int frame = 0; frame < kFramesPerRun; ++frame) {
    const auto start = Clock::now();
    runner.Tick(kFrame);
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return best / kTweens;
}

std::vector<double> gTweenNs;
std::vector<double> gHandNs;

void BM_TweenTick(benchmark::State& state) {
  World world;
  TweenList tweens(world);
  double ns = 0;
  for (auto _ : state) ns = MeasureRun(tweens);
  benchmark::DoNotOptimize(world.values.data());
  if (tweens.active() != kTweens) state.SkipWithError("a tween ended while measured");
  gTweenNs.push_back(ns);
  state.counters["ns_per_tween"] = ns;
}

void BM_HandLoop(benchmark::State& state) {
  World world;
  HandLoop loop(world);
  double ns = 0;
  for (auto _ : state) ns = MeasureRun(loop);
  benchmark::DoNotOptimize(world.values.data());
  gHandNs.push_back(ns);
  state.counters["ns_per_tween"] = ns;
}

double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void RegisterAll() {
  for (int rep = 0; rep < 9; ++rep) {
    benchmark::RegisterBenchmark("TweenTick/100000", BM_TweenTick)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HandLoop/100000", BM_HandLoop)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

void PrintSummary() {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < std::min(gTweenNs.size(), gHandNs.size()); ++i) {
    if (gHandNs[i] > 0) ratios.push_back(gTweenNs[i] / gHandNs[i]);
  }
  const double ratio = MedianOf(ratios);
  std::printf(
      "\n100,000 float tweens, one tick: tweens %.2f ns, hand loop %.2f ns per tween (medians); "
      "ratio %.2fx (pairwise median of %zu), target <= %.2fx: %s\n",
      MedianOf(gTweenNs), MedianOf(gHandNs), ratio, ratios.size(), kTarget,
      !ratios.empty() && ratio <= kTarget ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
