// Start-up with many game scripts: the player, from process start until its main script has
// required every module, with the scripts built into packs as script containers, preloaded in
// package mode and decrypted (keys from the simulated SDK's handshake), against the plain lua5.4
// interpreter requiring the same plain scripts from files. Each run is a whole process. 0, 100,
// 1,000 (2 MB of Lua) and 10,000 scripts of about 2 KB each; the runs alternate in pairs, and it
// prints both medians with their spread and their ratio, and the time per script. Targets, one
// line each: the player's own time to the main script (its "start-up took" line, from the
// player's start to the main script's end) with no game script at most 15 ms, and the whole
// process at 1,000 scripts at most 1.2x lua5.4.
//
// The player runs without its renderer (--no-render): on a machine without a GPU the headless
// renderer is Mesa's software rasteriser, whose start (compiling every shader on the CPU) would
// be most of what is measured, and none of it is script start-up.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/files.h"
#include "hearth-content/build_config.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using hearth::tools::BuildConfig;
using hearth::tools::ContentBuilder;

constexpr int kScriptCounts[] = {0, 100, 1000, 10000};
constexpr int kScriptsPerFolder = 100;  // one pack per folder
constexpr std::size_t kScriptBytes = 2048;
constexpr int kPairs = 5;
constexpr int kRatioScripts = 1000;
constexpr double kRatioTarget = 1.2;
constexpr double kMainScriptTargetMs = 15;
// The player's own report of its start-up, in its log file.
constexpr std::string_view kStartupLine = "start-up took ";
constexpr const char* kLua = "/usr/bin/lua5.4";
constexpr const char* kDemo = HEARTH_SOURCE_DIR "/demo";
// The development keys the simulated SDK hands over (src/native/dev_sdk_data.h).
constexpr const char* kConfig = R"({
  "headerName": "HEARTHDEV", "keyText": "hearth-dev-key16", "platforms": ["and"],
  "appVersion": "1.0.0", "debug": true, "signingKeyFile": "content.key"
})";

struct Case {
  int scripts = 0;
  fs::path plain;    // main.lua and bench/pN/sM.lua
  fs::path content;  // the content build's output
  fs::path persistent;
  fs::path log;  // the player's log of its last run
  std::string public_key;
};

struct World {
  fs::path root;
  std::map<int, Case> cases;
  std::map<std::string, std::vector<double>> times;   // milliseconds by benchmark name
  std::map<int, std::vector<double>> to_main_script;  // the player's own figure, by script count
};

World& W() {
  static World world;
  return world;
}

std::string ModuleName(int folder, int script) {
  return "bench.p" + std::to_string(folder) + ".s" + std::to_string(script);
}

// About kScriptBytes of ordinary module code: data, small functions, a table returned.
std::string ScriptText(int folder, int script) {
  std::string text = "-- generated module " + ModuleName(folder, script) +
                     "\nlocal M = {id = " + std::to_string(folder * 1000 + script) +
                     ", name = \"m" + std::to_string(script) + "\"}\nlocal values = {";
  for (int i = 0; i < 24; ++i) text += std::to_string((script * 7 + i * 13) % 97) + ", ";
  text +=
      "}\nfunction M.sum()\n  local total = 0\n  for i = 1, #values do total = total + values[i] "
      "end\n  return total\nend\n";
  for (int k = 1; text.size() < kScriptBytes - 80; ++k) {
    text += "function M.f" + std::to_string(k) + "(a, b)\n  if a > b then return a * " +
            std::to_string(k) + " - b else return b + \"" + std::to_string(k) + "\" * a end\nend\n";
  }
  return text + "return M\n";
}

std::string MainText(int scripts) {
  return "local loaded = 0\nfor p = 1, " + std::to_string(scripts / kScriptsPerFolder) +
         " do\n  for s = 1, " + std::to_string(kScriptsPerFolder) +
         " do\n    local m = require(string.format(\"bench.p%d.s%d\", p, s))\n"
         "    loaded = loaded + m.sum() * 0 + 1\n  end\nend\n"
         "assert(loaded == " +
         std::to_string(scripts) + ")\nif ClientApp then ClientApp.Quit() end\n";
}

void WriteScripts(const fs::path& lua_root, int scripts) {
  hearth::engine::WriteFileAtomic(lua_root / "main.lua", MainText(scripts));
  for (int p = 1; p <= scripts / kScriptsPerFolder; ++p) {
    for (int s = 1; s <= kScriptsPerFolder; ++s) {
      hearth::engine::WriteFileAtomic(
          lua_root / "bench" / ("p" + std::to_string(p)) / ("s" + std::to_string(s) + ".lua"),
          ScriptText(p, s));
    }
  }
}

Case Prepare(int scripts) {
  Case c;
  c.scripts = scripts;
  const fs::path dir = W().root / std::to_string(scripts);
  c.plain = dir / "plain";
  c.content = dir / "content";
  c.persistent = dir / "persistent";
  c.log = dir / "player.log";
  WriteScripts(c.plain, scripts);
  WriteScripts(dir / "game/Assets/Game/BuildResources/Lua", scripts);
  c.public_key = hearth::tools::KeyFile::Generate(dir / "content.key", true);
  hearth::engine::WriteFileAtomic(dir / "build.json", kConfig);
  ContentBuilder(dir / "game", BuildConfig::Load(dir / "build.json"), c.content).Build();
  return c;
}

// Runs the command to its end with its output discarded; false unless it exits with 0.
bool RunProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

std::vector<std::string> HearthCommand(const Case& c) {
  return {HEARTH_PLAYER_PATH,
          "--data",
          kDemo,
          "--builtin-resources",
          std::string(kDemo) + "/Resources",
          "--entrance",
          "launch",
          "--resource-mode",
          "package",
          "--content",
          c.content.string(),
          "--version-list-key",
          c.public_key,
          "--platform",
          "Android",
          "--sdk",
          "--persistent",
          c.persistent.string(),
          "--frames",
          "100000",
          "--no-render",
          "--quiet",
          "--log-file",
          c.log.string()};
}

std::vector<std::string> LuaCommand(const Case& c) {
  return {kLua, "-e", "package.path = '" + c.plain.string() + "/?.lua'",
          (c.plain / "main.lua").string()};
}

// The milliseconds of the player's "start-up took 12.3 ms (steady clock):" line; negative when
// the log holds none.
double StartupFigure(const fs::path& log) {
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find(kStartupLine);
    if (at != std::string::npos) return std::atof(line.c_str() + at + kStartupLine.size());
  }
  return -1;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& command,
                 const Case* player = nullptr) {
  for (auto _ : state) {
    if (player != nullptr) fs::remove(player->log);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = RunProcess(command);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!ok) state.SkipWithError("the run did not end with exit code 0");
    state.SetIterationTime(took.count());
    if (player == nullptr || !ok) continue;
    const double to_main = StartupFigure(player->log);
    if (to_main < 0) state.SkipWithError("the player's log has no start-up line");
    W().to_main_script[player->scripts].push_back(to_main);
    state.counters["to_main_ms"] = to_main;
  }
}

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      W().times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());  // in ms
    }
  }
};

struct Spread {
  double median = 0;
  double low = 0;
  double high = 0;
};

Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

const char* Verdict(bool met) {
  return met ? "met" : "NOT met";
}

void PrintSummary() {
  std::printf(
      "\nscripts  hearth (ms, min-max)     lua5.4 (ms, min-max)     ratio   to main script (ms)  "
      "hearth per script (us)\n");
  double ratio_at_target = 0;
  for (int n : kScriptCounts) {
    const Spread ours = SpreadOf(W().times["startup/hearth/" + std::to_string(n)]);
    const Spread lua = SpreadOf(W().times["startup/lua5.4/" + std::to_string(n)]);
    const Spread to_main = SpreadOf(W().to_main_script[n]);
    const double ratio = lua.median > 0 ? ours.median / lua.median : 0;
    if (n == kRatioScripts) ratio_at_target = ratio;
    std::printf("%7d  %7.1f (%6.1f-%6.1f)  %7.1f (%6.1f-%6.1f)  %5.2fx   %7.1f (%5.1f-%5.1f)", n,
                ours.median, ours.low, ours.high, lua.median, lua.low, lua.high, ratio,
                to_main.median, to_main.low, to_main.high);
    if (n > 0) std::printf("   %8.1f", ours.median * 1000 / n);
    std::printf("\n");
  }
  const std::vector<double>& none = W().to_main_script[0];
  const double to_main = SpreadOf(none).median;
  std::printf("target: time to the main script with 0 game scripts: %.1f ms, at most %.0f ms: %s\n",
              to_main, kMainScriptTargetMs,
              Verdict(!none.empty() && to_main <= kMainScriptTargetMs));
  std::printf("target: at 1,000 scripts (2 MB): %.2fx lua5.4, at most %.1fx: %s\n", ratio_at_target,
              kRatioTarget, Verdict(ratio_at_target > 0 && ratio_at_target <= kRatioTarget));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  char pattern[] = "/tmp/hearth-bench-startup-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  W().root = pattern;
  for (int n : kScriptCounts) W().cases[n] = Prepare(n);
  // Pairs run back to back, so drifting machine load hits both sides alike; medians are compared.
  for (int pair = 0; pair < kPairs; ++pair) {
    for (int n : kScriptCounts) {
      const Case& c = W().cases[n];
      benchmark::RegisterBenchmark(
          ("startup/hearth/" + std::to_string(n)).c_str(),
          [command = HearthCommand(c), &c](benchmark::State& s) { TimeProcess(s, command, &c); })
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(
          ("startup/lua5.4/" + std::to_string(n)).c_str(),
          [command = LuaCommand(c)](benchmark::State& s) { TimeProcess(s, command); })
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary();
  std::error_code ec;
  fs::remove_all(W().root, ec);
  benchmark::Shutdown();
  return 0;
}
