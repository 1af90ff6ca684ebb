#pragma once
// The routine a window's WaitOneFrame hands out: its first step waits for the end of the current
// frame (the shared end-of-frame wait), its second calls the action once and ends. It steps like
// an enumerator (MoveNext, Current) and cannot be rewound. Owns the action.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/routine.h"

namespace hearth {

class WaitOneFrameRoutine {
 public:
  explicit WaitOneFrameRoutine(std::function<void()> act) : act_(std::move(act)) {}

  // Runs the next step; false once the routine has ended.
  bool MoveNext();
  // What the current step waits for; null before the first and after the last step.
  const engine::WaitObject& Current() const { return current_; }
  // Always fails: the routine cannot start over.
  [[noreturn]] void Reset();

  // An engine routine that steps `routine` at the points it waits for.
  static engine::Routine Drive(std::shared_ptr<WaitOneFrameRoutine> routine);

  static constexpr std::string_view kResetNotSupported = "not supported";

 private:
  std::function<void()> act_;
  engine::WaitObject current_;
  int step_ = 0;
};

}  // namespace hearth
