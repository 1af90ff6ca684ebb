#pragma once
// The timer component: two timing wheels, one fed with scaled frame time (entities, scripts)
// and one with unscaled real time (windows, scenes), ticked once per frame.
#include <cstdint>

#include "framework/core/framework_component.h"
#include "host/timers/timer_helper.h"

namespace hearth {

class TimerComponent final : public framework::FrameworkComponent {
 public:
  explicit TimerComponent(engine::SceneObject& owner);
  std::string_view type_name() const override { return "TimerComponent"; }

  TimerHelper helper;
  TimerHelper unscaledTimeHelper;
  // Live timers on the scaled wheel, refreshed every frame before the tick.
  std::int32_t tiemrCount = 0;

  std::int32_t Add(std::int32_t delay, std::int32_t cycle, TimerHelper::Handler handler) {
    return helper.add(delay, cycle, std::move(handler));
  }
  void Delete(std::int32_t id) { helper.del(id); }
  std::int32_t AddUnscaled(std::int32_t delay, std::int32_t cycle, TimerHelper::Handler handler) {
    return unscaledTimeHelper.add(delay, cycle, std::move(handler));
  }
  void DeleteUnscaled(std::int32_t id) { unscaledTimeHelper.del(id); }

  void Update() override;
};

}  // namespace hearth
