/*
 * Bridges Lua and the timing wheels. A script's call first resolves its wheel set through get(),
 * then goes to the TimerHelper there; script functions are wrapped into C++ handlers on the way
 * in. The wrappers turn a Lua error into a report, so it doesn't leave the handler and cut short
 * the tick that is running it.
 */
#include "host/timers/timer_helper_lua.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/log.h"
#include "host/timers/timer_component.h"
#include "host/timers/timers_lua.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/script_errors.h"

namespace hearth {

ScriptTimerHelper::ScriptTimerHelper(const TimerComponent& owner, bool unscaled)
    : owner_(&owner), unscaled_(unscaled) {}

// Resolves the wheel set afresh on each call and hands out a plain reference, so callers should
// use it at once rather than keep it: a component's wheel set goes away with the component.
TimerHelper& ScriptTimerHelper::get() const {
  // A wheel set of the script's own wins; owner_ matters only when own_ is empty.
  if (own_) return *own_;
  TimerComponent* owner = owner_.Get();
  if (owner == nullptr)
    throw std::runtime_error("the TimerComponent of this TimerHelper has been destroyed");
  return unscaled_ ? owner->unscaledTimeHelper : owner->helper;
}

namespace {
void ReportTimerError(const lua::Ref& function, std::int32_t sn, const lua::Error& e) {
  lua::ReportScriptError(function, engine::CurrentLogger(), fmt::format("timer {}", sn), e);
}
}  // namespace

TimerHelper::Handler ToTimerHandler(ScriptTimerFunction function) {
  return [function = std::move(function)](std::int32_t sn) {
    try {
      const lua::Value result = function(sn);
      // The type test comes first, so As<bool> sees only booleans: a handler returning 1 or "true"
      // yields false and its timer ends.
      return result.type() == LUA_TBOOLEAN && result.As<bool>();
    } catch (const lua::Error& e) {
      // A failing handler ends its timer, as a handler that returns false does.
      ReportTimerError(function.ref(), sn, e);
      return false;
    }
  };
}

TimerHelper::OneShotHandler ToOneShotTimerHandler(lua::Function<void(std::int32_t)> function) {
  return [function = std::move(function)](std::int32_t sn) {
    try {
      function(sn);
    } catch (const lua::Error& e) {
      // Reporting is enough here: a one-shot handler has no result, and its timer runs once
      // whether or not the script failed.
      ReportTimerError(function.ref(), sn, e);
    }
  };
}

void RegisterTimerHelperScript(lua::State& state, engine::Engine&) {
  using H = ScriptTimerHelper;
  // The two add overloads differ in argument count: add(500, 0, f) takes the repeating form,
  // add(500, f) the one-shot form.
  lua::ValueClass<H>(state, "TimerHelper", "One timing wheel of 20 ms ticks; timers by serial")
      .Constructor([] { return H(std::make_shared<TimerHelper>()); },
                   "a wheel set of the script's own, not ticked by any component; call init first")
      .Method(
          "init", [](const H& h) { h.get().init(); }, "builds the dials; drops every timer")
      .Property(
          "Count", [](const H& h) { return h.get().Count(); }, "number of live timers")
      .Method(
          "add",
          [](const H& h, std::int32_t delay, std::int32_t cycle, ScriptTimerFunction handler) {
            return h.get().add(delay, cycle, ToTimerHandler(std::move(handler)));
          },
          {"delay", "cycle", "handler(sn)"},
          "serial: repeats every cycle ms while the handler returns true (cycle <= 0: once)")
      .Method(
          "add",
          [](const H& h, std::int32_t delay, lua::Function<void(std::int32_t)> handler) {
            return h.get().add(delay, ToOneShotTimerHandler(std::move(handler)));
          },
          {"delay", "handler(sn)"}, "serial: runs once")
      .Method(
          "del", [](const H& h, std::int32_t sn) { h.get().del(sn); }, {"sn"},
          "cancels a timer; an unknown serial is ignored")
      .Method(
          "release", [](const H& h) { h.get().release(); },
          "drops every timer and the dials; the wheel set is not used afterwards");
}

}  // namespace hearth
