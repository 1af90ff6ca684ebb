// libFuzzer's entry for one fuzz target: the executable holds exactly one HEARTH_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const hearth::fuzz::TargetFunction run = [] {
    if (hearth::fuzz::Targets().size() != 1) hearth::fuzz::Fault("not exactly one fuzz target");
    return hearth::fuzz::Targets().front().run;
  }();
  run(hearth::fuzz::Input(data, size));
  return 0;
}
