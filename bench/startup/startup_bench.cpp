// Start-up with many game scripts: the player, from process start until its main script has
// required every module, with the scripts built into packs as script containers, preloaded in
// package mode and decrypted (keys from the simulated SDK's handshake), against the plain lua5.4
// interpreter requiring the same plain scripts from files. Each run is a whole process. 100,
// 1,000 (2 MB of Lua) and 10,000 scripts of about 2 KB each; the runs alternate in pairs, and it
// prints both medians and their ratio (target <= 1.5x), and the time per script.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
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

constexpr int kScriptCounts[] = {100, 1000, 10000};
constexpr int kScriptsPerFolder = 100;  // one pack per folder
constexpr std::size_t kScriptBytes = 2048;
constexpr int kPairs = 5;
constexpr double kTarget = 1.5;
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
  std::string public_key;
};

struct World {
  fs::path root;
  std::map<int, Case> cases;
  std::map<std::string, std::vector<double>> times;  // milliseconds by benchmark name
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
          "--quiet"};
}

std::vector<std::string> LuaCommand(const Case& c) {
  return {kLua, "-e", "package.path = '" + c.plain.string() + "/?.lua'",
          (c.plain / "main.lua").string()};
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& command) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = RunProcess(command);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!ok) state.SkipWithError("the run did not end with exit code 0");
    state.SetIterationTime(took.count());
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

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PrintSummary() {
  std::printf("\nscripts  hearth (ms)  lua5.4 (ms)   ratio   hearth per script (us)\n");
  bool met = true;
  for (int n : kScriptCounts) {
    const double ours = Median(W().times["startup/hearth/" + std::to_string(n)]);
    const double lua = Median(W().times["startup/lua5.4/" + std::to_string(n)]);
    const double ratio = lua > 0 ? ours / lua : 0;
    std::printf("%7d  %11.1f  %11.1f  %5.2fx   %8.1f\n", n, ours, lua, ratio, ours * 1000 / n);
    if (n == 1000) met = ratio > 0 && ratio <= kTarget;
  }
  std::printf("target at 1,000 scripts (2 MB): within %.1fx of lua5.4: %s\n", kTarget,
              met ? "met" : "NOT met");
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
          [command = HearthCommand(c)](benchmark::State& s) { TimeProcess(s, command); })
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
