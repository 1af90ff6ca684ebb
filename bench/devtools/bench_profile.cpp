// The frame profiler's cost: a frame of 2,000 behaviours doing a little work each (about what a
// busy game frame spends in scripts per behaviour), run with the profiler off and on, interleaved
// and repeated; best repetition of each. Off is a branch per scope: its cost is measured as the
// scopes' share of the frame by timing the same number of disabled scopes alone.
// Targets: off costs nothing measurable (< 0.5% of the frame), on costs < 3% of frame time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/engine.h"
#include "engine/profiler.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBehaviours = 2000;
constexpr int kFrames = 200;
constexpr int kRepetitions = 9;
// The engine's phases and the components' callback scopes in one frame.
constexpr int kScopesPerFrame = 16;

volatile double g_bench_sink = 0;

class Worker final : public hearth::engine::Behaviour {
 public:
  explicit Worker(hearth::engine::SceneObject& owner) : Behaviour(owner) {}
  void Update() override {
    double x = seed_;
    for (int i = 0; i < 40; ++i) x = std::sin(x) + 1.0001;
    seed_ = x;
    g_bench_sink = g_bench_sink + x;
  }

 private:
  double seed_ = 1;
};

double FrameSeconds(hearth::engine::Engine& engine) {
  const auto start = Clock::now();
  for (int i = 0; i < kFrames; ++i) engine.RunFrame();
  return std::chrono::duration<double>(Clock::now() - start).count() / kFrames;
}

// The memory barrier in both loops makes each scope load the flag again, as a scope in a frame
// does, instead of the compiler testing it once for the whole loop.
double DisabledScopeSeconds(hearth::engine::Profiler& profiler) {
  constexpr int kScopes = 20'000'000;
  double best = std::numeric_limits<double>::max();
  for (int r = 0; r < kRepetitions; ++r) {
    const auto start = Clock::now();
    for (int i = 0; i < kScopes; ++i) {
      hearth::engine::ProfileScope scope(profiler, "bench", "bench");
      asm volatile("" ::: "memory");
    }
    const double with = std::chrono::duration<double>(Clock::now() - start).count();
    const auto bare_start = Clock::now();
    for (int i = 0; i < kScopes; ++i) asm volatile("" ::: "memory");
    const double bare = std::chrono::duration<double>(Clock::now() - bare_start).count();
    best = std::min(best, std::max(0.0, with - bare) / kScopes);
  }
  return best;
}

}  // namespace

int main() {
  hearth::engine::EngineConfig config;
  config.log_console = false;
  hearth::engine::Engine engine(config);
  for (int i = 0; i < kBehaviours; ++i) engine.CreateObject("worker").AddComponent<Worker>();
  int frames_heard = 0;
  engine.profiler().AddListener([&](const hearth::engine::ProfileFrame&) { ++frames_heard; });
  engine.RunFrame();  // starts the behaviours

  double off = std::numeric_limits<double>::max();
  double on = off;
  for (int r = 0; r < kRepetitions; ++r) {
    engine.profiler().SetEnabled(false);
    off = std::min(off, FrameSeconds(engine));
    engine.profiler().SetEnabled(true);
    on = std::min(on, FrameSeconds(engine));
  }
  engine.profiler().SetEnabled(false);
  const double scope_off = DisabledScopeSeconds(engine.profiler());
  const double off_share = 100.0 * scope_off * kScopesPerFrame / off;
  const double on_cost = 100.0 * (on - off) / off;
  std::printf(
      "frame of %d behaviours: %.1f us with the profiler off, %.1f us on (%d frames heard)\n",
      kBehaviours, off * 1e6, on * 1e6, frames_heard);
  std::printf("profiler off: %.2f ns per scope, %.4f%% of the frame (target < 0.5%%): %s\n",
              scope_off * 1e9, off_share, off_share < 0.5 ? "met" : "NOT met");
  std::printf("profiler on: %+.2f%% of frame time (target < 3%%): %s\n", on_cost,
              on_cost < 3.0 ? "met" : "NOT met");
  return 0;
}
