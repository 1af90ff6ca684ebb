/*
 * Steps through one end-of-frame wait and then a single call of the stored action; Drive turns
 * those steps into an engine coroutine.
 */
#include "host/ui/wait_one_frame_routine.h"

#include <stdexcept>
#include <string>

#include "host/util/yield_helper.h"

namespace hearth {

namespace {
enum Step { kWaitEndOfFrame = 0, kAct = 1, kEnded = 2 };
}  // namespace

bool WaitOneFrameRoutine::MoveNext() {
  switch (step_) {
    case kWaitEndOfFrame:
      step_ = kAct;
      current_ = YieldHelper::EndOfFrame();
      return true;
    case kAct:
      // The step moves on before the action runs, so a nested MoveNext, or one after the action
      // throws, returns false instead of calling it again.
      step_ = kEnded;
      current_ = nullptr;
      if (act_) act_();
      return false;
    default:
      return false;
  }
}

void WaitOneFrameRoutine::Reset() {
  throw std::logic_error(std::string(kResetNotSupported));
}

// Taking the shared pointer by value keeps the routine and its action alive in the coroutine frame
// between steps.
engine::Routine WaitOneFrameRoutine::Drive(std::shared_ptr<WaitOneFrameRoutine> routine) {
  while (routine->MoveNext()) co_yield routine->Current();
}

}  // namespace hearth
