// The binding layer against hand-written Lua C API code doing the same work, in the same run:
// 1. a bound object method with two number arguments and a number result, called from Lua,
//    against a lua_CFunction using luaL_checkudata/luaL_checknumber (also for a class that has
//    properties, whose objects index through a C function);
// 2. the "OnUpdate" callbacks of 10,000 objects called from C++ through a lua::CallScope (one
//    message handler for the whole loop), and one by one through lua::Function, against
//    lua_rawgeti + lua_pcall over the same functions.
// The benchmarks run interleaved, repeated; prints ns per call (best repetition) and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "lua/lua_bridge.h"

namespace {

using hearth::lua::Function;
using hearth::lua::State;

constexpr int kCallsPerLoop = 1000;
constexpr int kObjects = 10000;
constexpr const char* kRawMetatable = "RawMover";

struct Mover {
  double Scale(double a, double b) { return a * b + bias; }
  double bias = 1;
};

// Same class, with a property: its objects look members up through a C __index.
struct PropertyMover : Mover {
  double Bias() const { return bias; }
};

int RawScale(lua_State* L) {
  auto* mover = *static_cast<Mover**>(luaL_checkudata(L, 1, kRawMetatable));
  const double a = luaL_checknumber(L, 2);
  const double b = luaL_checknumber(L, 3);
  lua_pushnumber(L, mover->Scale(a, b));
  return 1;
}

void PushRawMover(lua_State* L, Mover* mover) {
  *static_cast<Mover**>(lua_newuserdatauv(L, sizeof(Mover*), 0)) = mover;
  if (luaL_newmetatable(L, kRawMetatable)) {
    lua_newtable(L);
    lua_pushcfunction(L, &RawScale);
    lua_setfield(L, -2, "Scale");
    lua_setfield(L, -2, "__index");
  }
  lua_setmetatable(L, -2);
}

const char* kLoop = R"(
  local object = ...
  return function()
    local sum = 0
    for i = 1, 1000 do sum = sum + object:Scale(i, 0.5) end
    return sum
  end)";

// Builds the loop over `object` (pushed by `push`) and returns it as a callable.
template <class Push>
Function<double()> MakeLoop(State& state, Push push) {
  lua_State* L = state.get();
  luaL_loadstring(L, kLoop);
  push(L);
  lua_call(L, 1, 1);
  auto loop = Function<double()>::FromStack(L, -1);
  lua_pop(L, 1);
  return loop;
}

struct MethodFixture {
  MethodFixture() {
    hearth::lua::Class<Mover>(state, "Mover").Method("Scale", &Mover::Scale);
    hearth::lua::Class<PropertyMover>(state, "PropertyMover")
        .Method("Scale", &PropertyMover::Scale)
        .Property("Bias", &PropertyMover::Bias);
    bound =
        MakeLoop(state, [this](lua_State* L) { hearth::lua::Stack<Mover>::PushShared(L, mover); });
    with_property = MakeLoop(state, [this](lua_State* L) {
      hearth::lua::Stack<PropertyMover>::PushShared(L, property_mover);
    });
    raw = MakeLoop(state, [this](lua_State* L) { PushRawMover(L, mover.get()); });
  }
  State state;
  std::shared_ptr<Mover> mover = std::make_shared<Mover>();
  std::shared_ptr<PropertyMover> property_mover = std::make_shared<PropertyMover>();
  Function<double()> bound, with_property, raw;
};

MethodFixture& Methods() {
  static MethodFixture fixture;
  return fixture;
}

struct UpdateFixture {
  UpdateFixture() {
    state.Run<void>(R"(
      objects = {}
      for i = 1, 10000 do
        local elapsed = 0
        objects[i] = { OnUpdate = function(dt) elapsed = elapsed + dt end }
      end)",
                    "=setup");
    lua_State* L = state.get();
    auto table = state.GetGlobal<hearth::lua::Table>("objects");
    for (int i = 1; i <= kObjects; ++i) {
      auto object = table.RawGet<hearth::lua::Table>(i);
      callbacks.push_back(object.RawGet<Function<void(float)>>("OnUpdate"));
      callbacks.back().Push(L);
      raw_refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    }
  }
  State state;
  std::vector<Function<void(float)>> callbacks;
  std::vector<int> raw_refs;
};

UpdateFixture& Updates() {
  static UpdateFixture fixture;
  return fixture;
}

void BM_BoundMethod(benchmark::State& bench) {
  auto& loop = Methods().bound;
  for (auto _ : bench) benchmark::DoNotOptimize(loop());
  bench.SetItemsProcessed(bench.iterations() * kCallsPerLoop);
}

void BM_BoundMethodWithProperties(benchmark::State& bench) {
  auto& loop = Methods().with_property;
  for (auto _ : bench) benchmark::DoNotOptimize(loop());
  bench.SetItemsProcessed(bench.iterations() * kCallsPerLoop);
}

void BM_RawMethod(benchmark::State& bench) {
  auto& loop = Methods().raw;
  for (auto _ : bench) benchmark::DoNotOptimize(loop());
  bench.SetItemsProcessed(bench.iterations() * kCallsPerLoop);
}

void BM_ScopeOnUpdate(benchmark::State& bench) {
  auto& fixture = Updates();
  for (auto _ : bench) {
    hearth::lua::CallScope scope(fixture.state);
    for (const auto& callback : fixture.callbacks) scope.Call(callback, 0.016f);
  }
  bench.SetItemsProcessed(bench.iterations() * kObjects);
}

void BM_FunctionOnUpdate(benchmark::State& bench) {
  auto& callbacks = Updates().callbacks;
  for (auto _ : bench) {
    for (const auto& callback : callbacks) callback(0.016f);
  }
  bench.SetItemsProcessed(bench.iterations() * kObjects);
}

void BM_RawOnUpdate(benchmark::State& bench) {
  auto& fixture = Updates();
  lua_State* L = fixture.state.get();
  for (auto _ : bench) {
    for (int ref : fixture.raw_refs) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pushnumber(L, 0.016f);
      if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
    }
  }
  bench.SetItemsProcessed(bench.iterations() * kObjects);
}

// Keeps the best (lowest) time per call of each benchmark over its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const auto items = run.counters.find("items_per_second");
      if (items == run.counters.end()) continue;
      const double ns = 1e9 / items->second.value;
      auto [it, inserted] = best_.emplace(run.run_name.function_name, ns);
      if (!inserted) it->second = std::min(it->second, ns);
    }
  }
  double Best(const std::string& name) const {
    auto it = best_.find(name);
    return it == best_.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
  }

 private:
  std::map<std::string, double> best_;
};

void PrintRatio(const RatioReporter& reporter, const char* what, const char* ours,
                const char* baseline, double target) {
  const double a = reporter.Best(ours);
  const double b = reporter.Best(baseline);
  std::printf("%-44s %8.1f ns vs %8.1f ns  ratio %.3f  (target <= %.2f: %s)\n", what, a, b, a / b,
              target, a / b <= target ? "met" : "NOT met");
}

}  // namespace

constexpr int kRepetitions = 10;
BENCHMARK(BM_RawMethod)->Repetitions(kRepetitions)->MinTime(0.1);
BENCHMARK(BM_BoundMethod)->Repetitions(kRepetitions)->MinTime(0.1);
BENCHMARK(BM_BoundMethodWithProperties)->Repetitions(kRepetitions)->MinTime(0.1);
BENCHMARK(BM_RawOnUpdate)->Repetitions(kRepetitions)->MinTime(0.1);
BENCHMARK(BM_ScopeOnUpdate)->Repetitions(kRepetitions)->MinTime(0.1);
BENCHMARK(BM_FunctionOnUpdate)->Repetitions(kRepetitions)->MinTime(0.1);

int main(int argc, char** argv) {
  // Interleaving the repetitions spreads drifts of the machine over all benchmarks alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nBinding layer vs hand-written C API, ns per call (best of the repetitions)\n");
  PrintRatio(reporter, "bound method obj:Scale(a, b) from Lua", "BM_BoundMethod", "BM_RawMethod",
             1.2);
  PrintRatio(reporter, "  same, class with properties", "BM_BoundMethodWithProperties",
             "BM_RawMethod", 1.2);
  PrintRatio(reporter, "10,000 OnUpdate callbacks, CallScope", "BM_ScopeOnUpdate", "BM_RawOnUpdate",
             1.1);
  PrintRatio(reporter, "  same, each through Function::operator()", "BM_FunctionOnUpdate",
             "BM_RawOnUpdate", 1.1);
  benchmark::Shutdown();
  return 0;
}
