#pragma once
// The threads of this process, for tests that check a worker was joined.
#include <cstddef>
#include <filesystem>

namespace hearth::testing {

inline std::size_t ThreadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++n;
  }
  return n;
}

}  // namespace hearth::testing
