// Opening script containers (AES-128-ECB, PKCS#7) against OpenSSL's own EVP decrypt loop on the
// same ciphertext. The baseline is as lean as EVP allows: the algorithm fetched once, a context
// per buffer (as the container code needs), and one output buffer reused across iterations.
// After the runs it prints the median MB/s (10^6 bytes of plain text per second) of both and
// their ratio per size; the target is >= 0.8x.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/resource/crypt_utility.h"

namespace {

using hearth::CryptUtility;
using hearth::engine::Bytes;

constexpr char kHeader[] = "HEARTHLUA";
constexpr char kKey[] = "bench-key-16char";
constexpr std::size_t kHeaderSize = sizeof(kHeader) - 1;

struct Throughput {
  double container = 0;
  double evp = 0;
};
std::map<std::size_t, Throughput>& Results() {
  static std::map<std::size_t, Throughput> results;
  return results;
}

Bytes MakeScript(std::size_t plain_size) {
  Bytes script(plain_size);
  for (std::size_t i = 0; i < plain_size; ++i) script[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return script;
}

Bytes MakeContainer(std::size_t plain_size) {
  CryptUtility::SetLuaHeadName(kHeader);
  CryptUtility::SetABPassWord(kKey);
  return CryptUtility::EncryptLuaScripts(MakeScript(plain_size));
}

void RecordRate(benchmark::State& state, std::size_t plain_size) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain_size));
}

void BM_DecryptLuaScripts(benchmark::State& state) {
  const auto plain_size = static_cast<std::size_t>(state.range(0));
  const Bytes container = MakeContainer(plain_size);
  if (CryptUtility::DecryptLuaScripts(container) != MakeScript(plain_size)) {
    state.SkipWithError("container does not open to its script");
    return;
  }
  for (auto _ : state) {
    Bytes plain = CryptUtility::DecryptLuaScripts(container);
    benchmark::DoNotOptimize(plain.data());
  }
  RecordRate(state, plain_size);
}

struct CipherFree {
  void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

void BM_EvpDecryptLoop(benchmark::State& state) {
  const auto plain_size = static_cast<std::size_t>(state.range(0));
  const Bytes container = MakeContainer(plain_size);
  const std::uint8_t* ciphertext = container.data() + kHeaderSize;
  const int ciphertext_size = static_cast<int>(container.size() - kHeaderSize);
  std::unique_ptr<EVP_CIPHER, CipherFree> cipher(EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr));
  Bytes output(container.size() + 16);
  const auto* key = reinterpret_cast<const unsigned char*>(kKey);
  for (auto _ : state) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int length = 0;
    int final_length = 0;
    if (EVP_DecryptInit_ex2(context, cipher.get(), key, nullptr, nullptr) != 1 ||
        EVP_DecryptUpdate(context, output.data(), &length, ciphertext, ciphertext_size) != 1 ||
        EVP_DecryptFinal_ex(context, output.data() + length, &final_length) != 1) {
      state.SkipWithError("EVP decrypt failed");
    }
    EVP_CIPHER_CTX_free(context);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  RecordRate(state, plain_size);
}

constexpr std::int64_t kSizes[] = {1 << 10, 16 << 10, 256 << 10};
constexpr int kRepetitions = 7;

// The two sides of each size run back to back and repeated, so drifting machine load hits both
// alike; the summary compares medians.
void RegisterBenchmarks() {
  for (std::int64_t size : kSizes) {
    for (auto [name, function] : {std::pair{"BM_DecryptLuaScripts", &BM_DecryptLuaScripts},
                                  std::pair{"BM_EvpDecryptLoop", &BM_EvpDecryptLoop}}) {
      benchmark::RegisterBenchmark(name, function)
          ->Arg(size)
          ->Repetitions(kRepetitions)
          ->ReportAggregatesOnly(true);
    }
  }
}

// Collects the measured rates so the summary can print them side by side with the ratio.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate ||
          run.aggregate_name != "median") {
        continue;
      }
      const auto found = run.counters.find("bytes_per_second");
      if (found == run.counters.end()) continue;
      const std::size_t size = std::stoul(run.run_name.args);
      const double megabytes = static_cast<double>(found->second) / 1e6;
      Throughput& slot = Results()[size];
      (run.run_name.function_name == "BM_DecryptLuaScripts" ? slot.container : slot.evp) =
          megabytes;
    }
  }
};

void PrintSummary() {
  std::printf("\n%-10s %18s %18s %8s\n", "size", "container MB/s", "EVP loop MB/s", "ratio");
  for (const auto& [size, rate] : Results()) {
    const double ratio = rate.evp > 0 ? rate.container / rate.evp : 0;
    std::printf("%-10s %18.1f %18.1f %7.2fx%s\n", (std::to_string(size / 1024) + " KiB").c_str(),
                rate.container, rate.evp, ratio,
                ratio >= 0.8 ? "  (target >= 0.80x: met)" : "  (target >= 0.80x: NOT met)");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterBenchmarks();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
