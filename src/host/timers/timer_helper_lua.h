#pragma once
// What scripts hold as a `TimerHelper`: either a wheel set of their own, or one of a
// TimerComponent's two wheel sets reached through the component's handle, so a script that keeps
// it past the component's destruction gets an error instead of a dangling wheel. Also the one
// conversion of a script function into a timer handler.
#include <cstdint>
#include <memory>

#include "engine/object.h"
#include "host/timers/timer_helper.h"
#include "lua/function.h"
#include "lua/value.h"

namespace hearth {

class TimerComponent;

class ScriptTimerHelper {
 public:
  explicit ScriptTimerHelper(std::shared_ptr<TimerHelper> own) : own_(std::move(own)) {}
  ScriptTimerHelper(const TimerComponent& owner, bool unscaled);

  // The wheel set; throws std::runtime_error once its component is gone.
  TimerHelper& get() const;

  bool operator==(const ScriptTimerHelper& other) const = default;

 private:
  std::shared_ptr<TimerHelper> own_;
  engine::Handle<TimerComponent> owner_;
  bool unscaled_ = false;
};

// A script function as a timer handler. Only the boolean true keeps a repeating timer going:
// nil, no result or any other value counts as false.
using ScriptTimerFunction = lua::Function<lua::Value(std::int32_t)>;
// Script timer handlers: an error is reported as "timer <serial>" and ends a repeating timer.
TimerHelper::Handler ToTimerHandler(ScriptTimerFunction function);
TimerHelper::OneShotHandler ToOneShotTimerHandler(lua::Function<void(std::int32_t)> function);

}  // namespace hearth
