#pragma once
// A fuzz target: a function that feeds arbitrary bytes to one parser of outside input and stops
// the process (through a sanitizer or Reject's abort) when the parser misbehaves. A parser may
// refuse the input only with its own error type, whose message names the source.
//
//   HEARTH_FUZZ_TARGET(pack_file) { ... input ... }
//
// registers the function under its name for fuzz_main.cpp (one libFuzzer executable per target)
// and for replay_test.cpp (every corpus and regression input under the normal tests).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hearth::fuzz {

using Input = std::span<const std::uint8_t>;
using TargetFunction = void (*)(Input);

struct Target {
  const char* name;
  TargetFunction run;
};

inline std::vector<Target>& Targets() {
  static std::vector<Target> targets;
  return targets;
}

struct Registration {
  Registration(const char* name, TargetFunction run) { Targets().push_back({name, run}); }
};

inline std::string_view Text(Input input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// Stops the run: the parser broke its contract for this input.
[[noreturn]] inline void Fault(std::string_view what) {
  std::fprintf(stderr, "fuzz target fault: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// A refusal must say where: its message names the file (or other source) it was given.
inline void ExpectNamed(const std::exception& error, std::string_view source) {
  const std::string_view message = error.what();
  if (message.find(source) == std::string_view::npos) {
    Fault(std::string("the error does not name '") + std::string(source) +
          "': " + std::string(message));
  }
}

// Splits the input into a first part of up to `limit` bytes given by its first byte, and the rest.
struct Split {
  Input head;
  Input rest;
};
inline Split SplitByFirstByte(Input input, std::size_t limit) {
  if (input.empty()) return {};
  const std::size_t length = std::min<std::size_t>(input[0] % (limit + 1), input.size() - 1);
  return {input.subspan(1, length), input.subspan(1 + length)};
}

}  // namespace hearth::fuzz

#define HEARTH_FUZZ_TARGET(name)                                                                 \
  static void HearthFuzz_##name(::hearth::fuzz::Input input);                                    \
  static const ::hearth::fuzz::Registration hearth_fuzz_registration_##name(#name,               \
                                                                            &HearthFuzz_##name); \
  static void HearthFuzz_##name([[maybe_unused]] ::hearth::fuzz::Input input)
