#include "host/timers/timer_component.h"

#include "engine/profiler.h"

namespace hearth {

TimerComponent::TimerComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {
  helper.init();
  unscaledTimeHelper.init();
}

void TimerComponent::Update() {
  engine::ProfileScope profile_scope(engine().profiler(), "Timer callbacks", "script");
  tiemrCount = helper.Count();
  // A failing handler ends the frame's ticking here: the unscaled wheel waits for the next frame.
  helper.tick(engine().time().deltaTime());
  unscaledTimeHelper.tick(engine().time().unscaledDeltaTime());
}

}  // namespace hearth
