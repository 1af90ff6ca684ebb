// Replays every seed and regression input of every fuzz target through the target's function,
// so the normal test run (ASan and UBSan, no libFuzzer) catches a parser fault coming back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"

// The replay's counterpart of the fuzz runs' -malloc_limit_mb (./dev fuzz): no input of a few KiB
// has a reason to allocate more than 256 MiB at once, so ASan stops a run that does.
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=256";
}

namespace hearth::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const Target& target : Targets()) names.push_back(target.name);
  std::sort(names.begin(), names.end());
  return names;
}

TargetFunction Find(const std::string& name) {
  for (const Target& target : Targets()) {
    if (name == target.name) return target.run;
  }
  return nullptr;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, SeedsAndRegressionsPassTheTarget) {
  const fs::path root = HEARTH_FUZZ_DIR;
  const std::vector<fs::path> seeds = FilesIn(root / "corpus" / GetParam());
  ASSERT_FALSE(seeds.empty()) << "no seed corpus in tests/fuzz/corpus/" << GetParam();
  std::vector<fs::path> inputs = seeds;
  const std::vector<fs::path> regressions = FilesIn(root / "regressions" / GetParam());
  inputs.insert(inputs.end(), regressions.begin(), regressions.end());
  const TargetFunction run = Find(GetParam());
  run(Input());  // nothing at all is an input too
  for (const fs::path& path : inputs) {
    SCOPED_TRACE(path.string());
    std::printf("replaying %s\n", path.string().c_str());
    std::fflush(stdout);
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    run(Input(bytes.data(), bytes.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hearth::fuzz
