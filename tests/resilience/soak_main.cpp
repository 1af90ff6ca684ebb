// hearth-soak: the demo's session looped for a number of minutes of frames in one player process
// of the sanitizer build, against the dev game server and the dev content server. It samples the
// player's resident memory while it runs and reports the samples, the growth after the first
// minute (the first quarter of a shorter run) and any ASan/UBSan error. Exit code 0 when the run
// ended cleanly, no sanitizer spoke and the growth stayed under 5%.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using hearth::resilience::ChildProcess;
using hearth::resilience::ResidentKib;
using hearth::resilience::RunTool;
using hearth::resilience::StartServer;
using std::chrono::milliseconds;

constexpr double kAllowedGrowth = 0.05;
constexpr const char* kRoundLine = "soak: round ";  // the driver prints one line a round
constexpr double kBaselineSeconds = 60;
constexpr double kFramesPerSecond = 60;
constexpr milliseconds kToolLimit{120000};
// ASan keeps freed memory in a quarantine (256 MiB by default) to catch late uses of it; a full
// quarantine would read as growth for the first many minutes of the run. A small one fills within
// seconds, so the samples after the baseline show memory the player itself keeps.
constexpr const char* kAsanOptions = "detect_leaks=1:quarantine_size_mb=2";
constexpr const char* kSanitizerMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                           "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer"};

struct Sample {
  double seconds;
  long kib;
  int rounds;  // rounds of the session finished by then
};

// The demo's source tree with the soak's driver as its main script.
fs::path SoakSource(const fs::path& work) {
  const fs::path source = work / "source";
  fs::create_directories(source);
  fs::copy(HEARTH_SOURCE_DIR "/demo/Assets", source / "Assets", fs::copy_options::recursive);
  fs::copy_file(HEARTH_SOAK_DIR "/main.lua", source / "Assets/Game/BuildResources/Lua/main.lua",
                fs::copy_options::overwrite_existing);
  return source;
}

// The first sample at or after the baseline time, and the growth of the later ones over it.
struct Growth {
  Sample baseline{0, 0, 0};
  long highest_after = 0;
  double growth = 0;
  bool measured = false;
};
Growth MeasureGrowth(const std::vector<Sample>& samples, double baseline_seconds) {
  Growth g;
  const auto first = std::find_if(samples.begin(), samples.end(),
                                  [&](const Sample& s) { return s.seconds >= baseline_seconds; });
  if (first == samples.end() || first + 1 == samples.end() || first->kib <= 0) return g;
  g.baseline = *first;
  for (auto it = first + 1; it != samples.end(); ++it)
    g.highest_after = std::max(g.highest_after, it->kib);
  g.growth =
      static_cast<double>(g.highest_after - g.baseline.kib) / static_cast<double>(g.baseline.kib);
  g.measured = true;
  return g;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountLines(const std::string& text, const std::string& start) {
  int n = 0;
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
    ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"hearth-soak: the demo's session looped under the sanitizers, memory sampled",
               "hearth-soak"};
  double minutes = 30;
  std::string work_option = "soak";
  app.add_option("--minutes", minutes, "minutes of frames to run")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--work", work_option, "working folder (emptied first)")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  const fs::path work = fs::absolute(work_option);
  const double run_seconds = minutes * 60;
  // A short run (CI's two minutes) measures from its first quarter instead of the first minute.
  const double baseline_seconds = std::min(kBaselineSeconds, run_seconds / 4);
  const double interval = std::clamp(run_seconds / 40, 2.0, 30.0);
  try {
    fs::remove_all(work);
    fs::create_directories(work / "content/server");
    const auto tool = [&](std::vector<std::string> args, const char* log) {
      return RunTool({std::move(args), {}, {}, work / log}, kToolLimit);
    };
    tool({HEARTH_CONTENT_TOOL, "keygen", "--out", (work / "content.key").string()}, "keygen.log");
    auto game_server = StartServer({{HEARTH_GAME_SERVER_TOOL, "--port", "0", "--map", "100=101"},
                                    {},
                                    {},
                                    work / "game-server.log"});
    auto content_server =
        StartServer({{HEARTH_SERVE_TOOL, (work / "content/server").string(), "--port", "0"},
                     {},
                     {},
                     work / "content-server.log"});
    const std::string address = "http://127.0.0.1:" + std::to_string(content_server.port);
    tool({HEARTH_CONTENT_TOOL, "build", "--source", SoakSource(work).string(), "--config",
          HEARTH_SOURCE_DIR "/demo/content.json", "--out", (work / "content").string(),
          "--update-url", address, "--signing-key", (work / "content.key").string()},
         "content-build.log");

    const auto frames = static_cast<std::int64_t>(run_seconds * kFramesPerSecond);
    std::cout << fmt::format(
                     "soak: {} minutes ({} frames) of the demo's session under ASan/UBSan; game "
                     "server port {}, content server {}; work folder {}",
                     minutes, frames, game_server.port, address, work.string())
              << std::endl;
    ChildProcess player({{HEARTH_PLAYER,
                          "--data",
                          HEARTH_SOURCE_DIR "/demo",
                          "--content",
                          address,
                          "--version-list-key",
                          (work / "content.key.pub").string(),
                          "--persistent",
                          (work / "persistent").string(),
                          "--log-file",
                          (work / "hearth.log").string(),
                          "--entrance",
                          "launch",
                          "--resource-mode",
                          "updatable",
                          "--platform",
                          "Android",
                          "--sdk",
                          "--answer",
                          "yes",
                          "--paced",
                          "--frames",
                          std::to_string(frames),
                          "--log-level",
                          "warning",
                          // The game's memory, without the renderer's: with the headless
                          // renderer the growth after 30 s measured +6.45% (docs/rendering.md).
                          "--no-render"},
                         HEARTH_SOURCE_DIR "/demo",
                         {{"HEARTH_GAME_SERVER_PORT", std::to_string(game_server.port)},
                          {"HEARTH_SOAK_CONTENT_URL", address},
                          {"ASAN_OPTIONS", kAsanOptions},
                          {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"}},
                         work / "player.log"});

    // Samples while it runs; a run three times longer than its frames (plus two minutes for the
    // start) hangs and is killed.
    std::vector<Sample> samples;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double next_sample = interval;
    std::optional<int> status;
    bool hung = false;
    while (!(status = player.Poll())) {
      if (elapsed() >= next_sample) {
        if (const auto kib = ResidentKib(player.pid())) {
          samples.push_back({elapsed(), *kib, CountLines(player.Output(), kRoundLine)});
        }
        next_sample += interval;
      }
      if (elapsed() > run_seconds * 3 + 120) {
        hung = true;
        status = player.Kill();
        break;
      }
      std::this_thread::sleep_for(milliseconds(50));
    }

    const std::string output = player.Output();
    std::cout << "soak: resident memory of the player (VmRSS), with the rounds finished:\n";
    for (const Sample& s : samples) {
      std::cout << fmt::format("  {:7.1f} s  {:8} KiB  {:5} rounds\n", s.seconds, s.kib, s.rounds);
    }
    // The driver prints its rounds (Lua's print goes to the player's standard output).
    const int rounds = CountLines(output, kRoundLine);
    const std::size_t last_round = output.rfind(kRoundLine);
    std::cout << fmt::format("soak: {} rounds of the session", rounds);
    if (last_round != std::string::npos) {
      std::cout << "; the last: "
                << output.substr(last_round, output.find('\n', last_round) - last_round);
    }
    std::cout << "\n";

    bool ok = true;
    std::string sanitizer;
    for (const char* mark : kSanitizerMarks) {
      if (const std::size_t at = output.find(mark); at != std::string::npos && sanitizer.empty()) {
        sanitizer = output.substr(at, output.find('\n', at) - at);
      }
    }
    if (sanitizer.empty()) {
      std::cout << "soak: no ASan/UBSan error\n";
    } else {
      std::cout << "soak: sanitizer error: " << sanitizer << " (the whole report is in "
                << (work / "player.log").string() << ")\n";
      ok = false;
    }
    if (hung) {
      std::cout << "soak: the player did not end; killed\n";
      ok = false;
    } else if (*status != 0) {
      std::cout << "soak: the player ended with exit code " << *status << "; its output:\n"
                << output.substr(output.size() - std::min<std::size_t>(output.size(), 4000));
      ok = false;
    }
    // A script error or a failed request is logged and the session goes on: the soak counts it.
    const std::string log = ReadText(work / "hearth.log");
    if (const int errors = CountLines(log, "[error]"); errors > 0) {
      const std::size_t first = log.find("[error]");
      std::cout << fmt::format("soak: the player logged {} errors; the first: {}\n", errors,
                               log.substr(first, log.find('\n', first) - first));
      ok = false;
    } else {
      std::cout << "soak: no error logged\n";
    }
    // Memory measured over a session that had stopped would say nothing.
    const Growth growth = MeasureGrowth(samples, baseline_seconds);
    if (growth.measured && rounds <= growth.baseline.rounds) {
      std::cout << fmt::format(
          "soak: no round of the session finished after the baseline (the output is in {})\n",
          (work / "player.log").string());
      ok = false;
    }
    if (!growth.measured) {
      std::cout << "soak: too few samples to measure the growth: NOT met\n";
      ok = false;
    } else {
      const bool met = growth.growth < kAllowedGrowth;
      std::cout << fmt::format(
          "soak: RSS growth after the first {:g} s: {:+.2f}% (baseline {} KiB at {:.1f} s, "
          "highest later {} KiB; limit {:.0f}%): {}\n",
          baseline_seconds, growth.growth * 100, growth.baseline.kib, growth.baseline.seconds,
          growth.highest_after, kAllowedGrowth * 100, met ? "met" : "NOT met");
      ok = ok && met;
    }
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "hearth-soak: " << e.what() << "\n";
    return 1;
  }
}
