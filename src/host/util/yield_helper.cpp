#include "host/util/yield_helper.h"

#include <bit>
#include <cmath>
#include <limits>

namespace hearth {

namespace {
// Scripts may set the counter to anything; it wraps like the scripts' own integers do.
void CountRequest(int& count) {
  count = static_cast<int>(static_cast<unsigned>(count) + 1u);
}
}  // namespace

YieldHelper::Shared& YieldHelper::shared() {
  static Shared state;
  return state;
}

std::uint32_t YieldHelper::SecondsKey(float second) {
  // Equal values share a wait; NaN payloads would otherwise each add a wait of their own.
  if (std::isnan(second)) second = std::numeric_limits<float>::quiet_NaN();
  if (second == 0.0f) second = 0.0f;
  return std::bit_cast<std::uint32_t>(second);
}

engine::WaitObject YieldHelper::EndOfFrame() {
  CountRequest(useCount);
  return Enable ? shared().end_of_frame : engine::MakeWaitForEndOfFrame();
}

engine::WaitObject YieldHelper::FixUpdate() {
  CountRequest(useCount);
  return Enable ? shared().fixed_update : engine::MakeWaitForFixedUpdate();
}

engine::WaitObject YieldHelper::GetWaitForSeconds(float second) {
  CountRequest(useCount);
  if (!Enable) return engine::MakeWaitForSeconds(second);
  engine::WaitObject& cached = shared().seconds[SecondsKey(second)];
  if (!cached) cached = engine::MakeWaitForSeconds(second);
  return cached;
}

void YieldHelper::ClearWaitForSeconds() {
  shared().seconds.clear();
}

void YieldHelper::Reset() {
  Enable = true;
  useCount = 0;
  shared() = Shared{};
}

}  // namespace hearth
