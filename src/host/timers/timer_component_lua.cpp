#include "host/app/client_app_lua.h"
#include "host/timers/timer_component.h"
#include "host/timers/timer_helper_lua.h"
#include "host/timers/timers_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterTimerComponentScript(lua::State& state, engine::Engine&) {
  using T = TimerComponent;
  lua::Class<T>(state, "TimerComponent",
                "Millisecond timers on two wheels: scaled game time and unscaled real time")
      .Base<framework::FrameworkComponent>()
      .Method(
          "Add",
          [](T& t, std::int32_t delay, std::int32_t cycle, ScriptTimerFunction handler) {
            return t.Add(delay, cycle, ToTimerHandler(std::move(handler)));
          },
          {"delay", "cycle", "handler(sn)"},
          "serial on the scaled wheel; the timer repeats while the handler returns true (nil or "
          "any other value stops it)")
      .Method("Delete", &T::Delete, {"id"}, "cancels a timer of the scaled wheel")
      .Method(
          "AddUnscaled",
          [](T& t, std::int32_t delay, std::int32_t cycle, ScriptTimerFunction handler) {
            return t.AddUnscaled(delay, cycle, ToTimerHandler(std::move(handler)));
          },
          {"delay", "cycle", "handler(sn)"}, "serial on the unscaled wheel")
      .Method("DeleteUnscaled", &T::DeleteUnscaled, {"id"}, "cancels a timer of the unscaled wheel")
      .Property(
          "helper", [](const T& t) { return ScriptTimerHelper(t, false); }, "the scaled wheel set")
      .Property(
          "unscaledTimeHelper", [](const T& t) { return ScriptTimerHelper(t, true); },
          "the unscaled wheel set")
      .Field("tiemrCount", &T::tiemrCount, "live timers on the scaled wheel, as of this frame");
  RegisterClientAppEntry<TimerComponent>(state, "Timer", "the timer component (TimerComponent)");
}

}  // namespace hearth
