// A resource update of 200 packs totalling 100 MB from the dev content server on loopback, against
// the curl command-line tool fetching the same files in one run from the same server. Our side
// includes the version list, the resource check, SHA-256 of every pack, fsync and rename; curl only
// writes the files. The two run in nine interleaved pairs; it prints both median times and their
// ratio (target <= 1.25x), then the client's peak memory growth during an update of 200 x 0.5 MB
// packs and of 20 x 5 MB packs: streaming to disk keeps it independent of the pack size; then the
// cost of verifying the installed packs at the resource check.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/ed25519.h"
#include "framework/resource/pack_writer.h"
#include "framework/resource/resource_component.h"
#include "framework/resource/sha256.h"
#include "framework/resource/version_list.h"
#include "support/loopback.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace hearth;
using framework::ContentLayout;

constexpr int kPacks = 200;
constexpr std::size_t kPackBytes = 500'000;  // 200 x 500 kB = 100 MB
constexpr double kTarget = 1.25;
constexpr int kPairs = 9;
constexpr auto kFrame = std::chrono::microseconds(16'667);  // a 60 fps main thread
constexpr const char* kCurl = "/usr/bin/curl";

// One published layout: the version file's figures for its list, and its pack paths.
struct Layout {
  std::string prefix;  // under the server root
  int length = 0, hash = 0, zip_length = 0, zip_hash = 0;
  std::vector<std::string> pack_paths;
};

struct World {
  fs::path root;
  framework::Ed25519::KeyPair key;
  std::map<std::string, Layout> layouts;
  int port = 0;
  pid_t server = -1;
  std::map<std::string, std::vector<double>> times;  // seconds of every run by benchmark name
};

World& W() {
  static World world;
  return world;
}

int Crc(std::string_view b) {
  return static_cast<int>(static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size()))));
}

std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

// Writes `count` packs of one incompressible asset each, and the signed, compressed list.
Layout Publish(const std::string& prefix, int count, std::size_t bytes_each) {
  Layout layout;
  layout.prefix = prefix;
  framework::VersionList list;
  list.internal_resource_version = 1;
  list.game_version = "1.0.0";
  const fs::path folder = W().root / "server" / prefix;
  for (int i = 0; i < count; ++i) {
    framework::PackWriter writer;
    const std::string asset = "Assets/Game/BuildResources/Bench/" + std::to_string(i) + ".bytes";
    writer.Add(asset, engine::ToBytes(Noise(bytes_each, static_cast<std::uint32_t>(i + 1))));
    const engine::Bytes pack = writer.Finish();
    framework::VersionList::Pack entry;
    entry.name = "Bench" + std::to_string(i);
    entry.length = static_cast<std::int64_t>(writer.original_length());
    entry.compressed_length = static_cast<std::int64_t>(pack.size());
    entry.sha256 = framework::Sha256::HexOf(pack);
    entry.assets = {asset};
    engine::WriteFileAtomic(folder / entry.path(), engine::ToString(pack));
    layout.pack_paths.push_back(entry.path());
    list.packs.push_back(entry);
  }
  const engine::Bytes envelope = list.Sign(W().key.private_pem);
  const std::string signed_list(envelope.begin(), envelope.end());
  uLongf zipped_length = ::compressBound(static_cast<uLong>(signed_list.size()));
  std::string zipped(zipped_length, '\0');
  ::compress2(reinterpret_cast<Bytef*>(zipped.data()), &zipped_length,
              reinterpret_cast<const Bytef*>(signed_list.data()),
              static_cast<uLong>(signed_list.size()), 9);
  zipped.resize(zipped_length);
  layout.length = static_cast<int>(signed_list.size());
  layout.hash = Crc(signed_list);
  layout.zip_length = static_cast<int>(zipped.size());
  layout.zip_hash = Crc(zipped);
  engine::WriteFileAtomic(folder / ContentLayout::ServerVersionListName(layout.hash), zipped);
  return layout;
}

using hearth::testing::AcceptsOnLoopback;
using hearth::testing::FreeLoopbackPort;

pid_t Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::string BaseUrl() {
  return "http://127.0.0.1:" + std::to_string(W().port);
}

bool SetUpWorld() {
  char pattern[] = "/tmp/hearth-bench-update-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return false;
  W().root = pattern;
  W().key = framework::Ed25519::Generate();
  W().layouts["small"] = Publish("small", kPacks, kPackBytes);
  W().layouts["large"] = Publish("large", kPacks / 10, kPackBytes * 10);
  W().port = FreeLoopbackPort();
  W().server = Spawn(
      {HEARTH_SERVE_PATH, (W().root / "server").string(), "--port", std::to_string(W().port)});
  for (int i = 0; i < 200 && !AcceptsOnLoopback(W().port); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return W().server > 0 && AcceptsOnLoopback(W().port);
}

void TearDownWorld() {
  if (W().server > 0) {
    ::kill(W().server, SIGTERM);
    ::waitpid(W().server, nullptr, 0);
  }
  std::error_code ec;
  fs::remove_all(W().root, ec);
}

// A device: an engine with the resource manager over `device`'s folders, in updatable mode.
struct Device {
  explicit Device(const fs::path& device) : engine(Config(device)) {
    engine::SceneObject& object = engine.CreateObject("Framework");
    object.AddComponent<framework::EventComponent>();
    resources = &object.AddComponent<framework::ResourceComponent>();
    resources->m_ResourceMode = static_cast<int>(framework::ResourceMode::Updatable);
    resources->m_VersionListPublicKey = W().key.public_hex;
  }
  static engine::EngineConfig Config(const fs::path& device) {
    engine::EngineConfig config;
    config.log_console = false;
    config.application.persistent_data_path = device / "persistent";
    config.application.data_path = device / "data";
    config.application.temporary_cache_path = device / "cache";
    config.application.streaming_assets_path = device / "data/StreamingAssets";
    return config;
  }
  engine::Engine engine;
  framework::ResourceComponent* resources = nullptr;
};

// One full update into an empty read-write folder; false when it did not complete.
bool UpdateOnce(const Layout& layout, const fs::path& folder) {
  Device device(folder);
  framework::ResourceComponent& resources = *device.resources;
  resources.SetUpdatePrefixUri(BaseUrl() + "/" + layout.prefix);
  std::optional<bool> result;
  resources.CheckVersionList(1);
  resources.UpdateVersionList(
      layout.length, layout.hash, layout.zip_length, layout.zip_hash,
      [&](const std::string&, const std::string&) {
        resources.CheckResources([&](int, int, int, std::int64_t, std::int64_t) {
          resources.UpdateResources([&](bool ok) { result = ok; });
        });
      },
      [&](const std::string&, const std::string&) { result = false; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!result && std::chrono::steady_clock::now() < deadline) {
    device.engine.RunFrame();
    std::this_thread::sleep_for(kFrame);
  }
  return result.value_or(false);
}

// The resource check of an installed device, frames run back to back; milliseconds, or -1 when
// it found packs missing.
double CheckInstalled(const fs::path& folder) {
  Device device(folder);
  const auto start = std::chrono::steady_clock::now();
  if (device.resources->CheckVersionList(1) != framework::CheckVersionListResult::Updated)
    return -1;
  std::optional<int> missing;
  device.resources->CheckResources(
      [&](int, int, int count, std::int64_t, std::int64_t) { missing = count; });
  while (!missing) device.engine.RunFrame();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return *missing == 0 ? ms : -1;
}

// What a check by length alone costs: one stat of each installed pack.
double StatPacks(const fs::path& folder) {
  const auto start = std::chrono::steady_clock::now();
  std::int64_t total = 0;
  for (const auto& entry :
       fs::directory_iterator(folder / "persistent" / ContentLayout::kPacksFolder)) {
    std::error_code ec;
    total += static_cast<std::int64_t>(entry.file_size(ec));
  }
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void Fresh(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
}

void BM_HearthUpdate(benchmark::State& state) {
  const fs::path device = W().root / "device";
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(device);
    state.ResumeTiming();
    if (!UpdateOnce(W().layouts["small"], device))
      state.SkipWithError("the update did not complete");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPacks *
                          static_cast<std::int64_t>(kPackBytes));
}

void BM_CurlTransfer(benchmark::State& state) {
  const fs::path folder = W().root / "curl";
  std::vector<std::string> args = {kCurl, "--silent", "--fail"};
  for (std::size_t i = 0; i < W().layouts["small"].pack_paths.size(); ++i) {
    args.push_back("-o");
    args.push_back((folder / (std::to_string(i) + ".pack")).string());
    args.push_back(BaseUrl() + "/small/" + W().layouts["small"].pack_paths[i]);
  }
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(folder);
    state.ResumeTiming();
    const pid_t pid = Spawn(args);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPacks *
                          static_cast<std::int64_t>(kPackBytes));
}

constexpr const char* kMeasureFlag = "--measure-update";

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  }
  return -1;
}

// In a fresh process (so no heap left over from building the content): one update, then the
// growth of the peak resident size over the size before it, in kB, on stdout.
int MeasureChild(char** argv) {
  W().key.public_hex = argv[2];
  W().port = std::atoi(argv[3]);
  Layout layout;
  layout.prefix = argv[4];
  layout.length = std::atoi(argv[5]);
  layout.hash = std::atoi(argv[6]);
  layout.zip_length = std::atoi(argv[7]);
  layout.zip_hash = std::atoi(argv[8]);
  const fs::path device = argv[9];
  Fresh(device);
  const long before = StatusKilobytes("VmRSS:");
  if (!UpdateOnce(layout, device)) return 1;
  std::printf("%ld\n", StatusKilobytes("VmHWM:") - before);
  return 0;
}

// Runs MeasureChild for `layout` in a new process; MiB, or nullopt.
std::optional<double> PeakGrowth(const Layout& layout) {
  const std::string out = (W().root / "peak.txt").string();
  std::vector<std::string> args = {"/proc/self/exe",
                                   kMeasureFlag,
                                   W().key.public_hex,
                                   std::to_string(W().port),
                                   layout.prefix,
                                   std::to_string(layout.length),
                                   std::to_string(layout.hash),
                                   std::to_string(layout.zip_length),
                                   std::to_string(layout.zip_hash),
                                   (W().root / "device").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const bool spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (!spawned || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  const auto text = engine::ReadFileText(out);
  if (!text || text->empty()) return std::nullopt;
  return static_cast<double>(std::stol(*text)) / 1024.0;
}

// Collects every run's time (seconds) by benchmark name, for medians over the interleaved pairs.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      W().times[run.run_name.function_name].push_back(run.GetAdjustedRealTime() / 1e3);  // in ms
    }
  }
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Installed packs are verified by SHA-256 at the check; remembered stamps spare an untouched
// install the hashing. Prints the first check (hashing everything), the check of the untouched
// install, and a stat of each pack for scale; target: the untouched check under 5% of hashing.
void PrintCheckCost() {
  constexpr double kCheckTarget = 0.05;
  const fs::path device = W().root / "device";
  std::vector<double> hashing, remembered, stats;
  for (int i = 0; i < 5; ++i) {
    fs::remove(device / "persistent" / ContentLayout::kPacksFolder / "verified.list");
    hashing.push_back(CheckInstalled(device));
    remembered.push_back(CheckInstalled(device));
    stats.push_back(StatPacks(device));
  }
  const double first = Median(hashing), again = Median(remembered);
  std::printf("\nresource check of the installed %d packs (median of 5)\n", kPacks);
  if (first <= 0 || again <= 0) {
    std::printf("check of the installed packs: not measured (packs were missing)\n");
    return;
  }
  std::printf("%-34s %10.3f ms\n", "first check (hashes every pack)", first);
  std::printf("%-34s %10.3f ms\n", "check of the untouched install", again);
  std::printf("%-34s %10.3f ms\n", "stat of every pack (for scale)", Median(stats));
  const double ratio = again / first;
  std::printf("%-34s %9.3fx (target < %.2f: %s)\n", "untouched / hashing", ratio, kCheckTarget,
              ratio < kCheckTarget ? "met" : "NOT met");
}

void PrintSummary() {
  const double ours = Median(W().times["BM_HearthUpdate"]);
  const double curl = Median(W().times["BM_CurlTransfer"]);
  std::printf("\nupdate of %d packs, %.0f MB in all, from the dev content server on loopback\n",
              kPacks, kPacks * static_cast<double>(kPackBytes) / 1e6);
  std::printf("%-34s %10.3f s (median of %d)\n", "hearth update (hash, fsync, move)", ours, kPairs);
  std::printf("%-34s %10.3f s (median of %d)\n", "curl command-line transfer", curl, kPairs);
  if (curl > 0) {
    const double ratio = ours / curl;
    std::printf("%-34s %9.2fx (target <= %.2fx: %s)\n", "ratio", ratio, kTarget,
                ratio <= kTarget ? "met" : "NOT met");
  }
  const auto small = PeakGrowth(W().layouts["small"]);
  const auto large = PeakGrowth(W().layouts["large"]);
  if (small && large) {
    std::printf(
        "peak memory growth during an update: %d x %.1f MB packs %.1f MiB, %d x %.1f MB packs %.1f "
        "MiB\n",
        kPacks, kPackBytes / 1e6, *small, kPacks / 10, kPackBytes * 10 / 1e6, *large);
  } else {
    std::printf("peak memory growth: not measured (the measuring process failed)\n");
  }
  PrintCheckCost();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 10 && std::string(argv[1]) == kMeasureFlag) return MeasureChild(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!SetUpWorld()) {
    std::fprintf(stderr, "bench_update: cannot start %s\n", HEARTH_SERVE_PATH);
    TearDownWorld();
    return 1;
  }
  // Pairs run back to back, so drifting machine load hits both sides alike; medians are compared.
  for (int pair = 0; pair < kPairs; ++pair) {
    for (auto [name, function] : {std::pair{"BM_HearthUpdate", &BM_HearthUpdate},
                                  std::pair{"BM_CurlTransfer", &BM_CurlTransfer}}) {
      benchmark::RegisterBenchmark(name, function)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    }
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary();
  TearDownWorld();
  return 0;
}
