/*
 * Publishes the engine's tweens to scripts. A script starts one with Tweens.To or ToInt, which
 * wrap its getter and setter in C++ closures, and then configures the returned handle through
 * setters that chain. Ease and loop numbers are range-checked before they become enumerators, and
 * completion and update callbacks are wrapped so that their Lua errors are logged. The closures
 * refer to the engine's logger and tween list and do not copy them.
 */
#include "lua/tween/tween_lua.h"

#include <optional>
#include <string>
#include <utility>

#include "lua/argument_error.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/script_errors.h"
#include "lua/stack.h"
#include "tween/tweens.h"

namespace hearth::lua::tween {

namespace {

namespace tw = hearth::tween;
using tw::Ease;
using tw::LoopType;
using tw::TweenHandle;
using tw::Tweens;

// A script callback as a tween's: an error in it is logged with its traceback instead of
// ending the tween with a line that has none. Empty for nil.
std::function<void()> TweenCallback(Function<void()> function, engine::Logger& log,
                                    const char* what) {
  // A nil callback becomes an empty std::function, not a wrapper around nothing, so the receiver
  // can tell that there is nothing to call.
  if (!function) return {};
  // The closure owns the script function but only points at the logger and the text, so both must
  // live as long as the closure can be called.
  return [function = std::move(function), log = &log, what] {
    try {
      function();
    } catch (const lua::Error& e) {
      // Only lua::Error is caught; other C++ exceptions pass on to the tween code. The error is
      // not rethrown, so a failing callback looks like a normal return to its caller.
      ReportScriptError(function.ref(), *log, what, e);
    }
  };
}

// Scripts pass an ease as a plain integer, so a number outside Ease has to be stopped before the
// cast. The 2 is the argument's position with the tween itself counted as 1, as in
// tween:SetEase(ease).
Ease CheckedEase(lua_Integer number) {
  if (!tw::IsEase(number)) throw ArgumentError(2, "an easing kind (a number of Ease)", false);
  return static_cast<Ease>(number);
}

// The bounds rely on loop types running from 0 without gaps up to Incremental: -1 and Incremental
// + 1 are both refused. A type added after Incremental needs a new upper bound. The position is 3
// because the tween and the loop count come first.
LoopType CheckedLoopType(lua_Integer number) {
  if (number < 0 || number > static_cast<lua_Integer>(LoopType::Incremental)) {
    throw ArgumentError(3, "a loop type (a number of LoopType)", false);
  }
  return static_cast<LoopType>(number);
}

void RegisterEnums(State& state) {
  // Scripts see just the names listed here, so a new easing kind has to be added to this list as
  // well as to Ease.
  Enum<Ease>(state, "Ease", {{"Unset", Ease::Unset},           {"Linear", Ease::Linear},
                             {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
                             {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
                             {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                             {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
                             {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
                             {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
                             {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
                             {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
                             {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
                             {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
                             {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
                             {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                             {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
                             {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
                             {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
                             {"Flash", Ease::Flash},           {"InFlash", Ease::InFlash},
                             {"OutFlash", Ease::OutFlash},     {"InOutFlash", Ease::InOutFlash}},
             "Easing kinds of a tween; Unset is the default, OutQuad");
  Enum<LoopType>(state, "LoopType",
                 {{"Restart", LoopType::Restart},
                  {"Yoyo", LoopType::Yoyo},
                  {"Incremental", LoopType::Incremental}},
                 "How a looping tween runs its cycles after the first: from the start again, "
                 "back and forth, or each on from where the last ended");
}

void RegisterTweener(State& state, engine::Engine& engine) {
  // The lambdas below capture log by reference, which binds to the engine's logger and not to this
  // local name, so they can still use it after this function returns.
  engine::Logger& log = engine.log();
  // The chaining lambdas take and return handles by value, so several script objects can refer to
  // one tween; __eq compares the handles instead of the objects' identity. Omitted optional
  // arguments get their default in the lambda: Kill() acts as Kill(false), but SetSpeedBased() as
  // SetSpeedBased(true).
  ValueClass<TweenHandle>(state, "Tweener",
                          "A running tween; every call on one that has ended does nothing")
      .Method("IsActive", &TweenHandle::IsActive, "true until it completes or is killed")
      .Method("IsPlaying", &TweenHandle::IsPlaying, "true while active and not paused")
      .Method(
          "Kill",
          [](TweenHandle& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); },
          {"complete = false"},
          "ends it where it is, or with complete at its end value with its completion")
      .Method("Complete", &TweenHandle::Complete,
              "ends it at its end value and runs its completion")
      .Method("Pause", &TweenHandle::Pause, "holds it (its delay too) until Play")
      .Method("Play", &TweenHandle::Play, "lets a paused tween run on")
      .Method(
          "SetEase", [](TweenHandle t, lua_Integer ease) { return t.SetEase(CheckedEase(ease)); },
          {"ease"}, "the tween: follows an easing kind of Ease (Unset: OutQuad)")
      .Method(
          "SetDelay", [](TweenHandle t, float seconds) { return t.SetDelay(seconds); }, {"seconds"},
          "the tween: waits before it starts and reads its start value only then")
      .Method(
          "SetLoops",
          [](TweenHandle t, int loops, std::optional<lua_Integer> type) {
            // An omitted type counts as 0 and passes the check, so SetLoops(3) acts as SetLoops(3,
            // 0). The check runs while the arguments are evaluated, so a bad type throws before
            // the tween is changed.
            return t.SetLoops(loops, CheckedLoopType(type.value_or(0)));
          },
          {"loops", "loopType = LoopType.Restart"},
          "the tween: runs loops cycles in all (-1: without end), each as loopType says")
      .Method(
          "SetSpeedBased",
          [](TweenHandle t, std::optional<bool> on) { return t.SetSpeedBased(on.value_or(true)); },
          {"speedBased = true"},
          "the tween: its duration is units per second over the distance from its start value "
          "(degrees for rotations); before it starts")
      .Method(
          "SetUpdate", [](TweenHandle t, bool unscaled) { return t.SetUpdate(unscaled); },
          {"unscaledTime"}, "the tween: true runs it on unscaled time, through a time scale of 0")
      .Method(
          "SetTarget",
          [](TweenHandle t, engine::Handle<engine::Object> target) { return t.SetTarget(target); },
          {"target"}, "the tween: it ends without its completion once target is destroyed")
      .Method(
          "OnComplete",
          [&log](TweenHandle t, Function<void()> callback) {
            return t.OnComplete(TweenCallback(std::move(callback), log, "tween completion"));
          },
          {"callback"}, "the tween: called once at its end (not when killed without completion)")
      .Method(
          "OnUpdate",
          [&log](TweenHandle t, Function<void()> callback) {
            return t.OnUpdate(TweenCallback(std::move(callback), log, "tween update"));
          },
          {"callback"}, "the tween: called after every change of value a frame makes")
      .Meta("__eq", [](const TweenHandle& a, const TweenHandle& b) { return a == b; });
}

// Tweens.To(getter, setter, endValue, duration) for one value type.
template <class T>
TweenHandle ScriptTo(Tweens& tweens, Function<T()> getter, Function<void(T)> setter, T end,
                     float duration) {
  // Moving the getter and setter into the closures keeps the Lua functions referenced after the
  // script's call returns. Neither goes through TweenCallback, so a Lua error in them leaves the
  // closure and reaches the tween code that called it.
  return tweens.To<T>([getter = std::move(getter)] { return getter(); },
                      [setter = std::move(setter)](T value) { setter(value); }, end, duration);
}

template <class T>
void AddTo(Class<Tweens>& cls, Tweens& tweens, const char* name, const char* description) {
  cls.Static(
      name,
      [&tweens](Function<T()> getter, Function<void(T)> setter, T end, float duration) {
        return ScriptTo<T>(tweens, std::move(getter), std::move(setter), end, duration);
      },
      {"getter()", "setter(value)", "endValue", "duration"}, description);
}

void RegisterTweens(State& state, engine::Engine& engine) {
  Tweens& tweens = Tweens::Of(engine);
  Class<Tweens> cls(state, "Tweens",
                    "The engine's running tweens, moved once per frame after Update");
  constexpr const char* kTo =
      "a tween from getter()'s value when it starts to endValue over duration seconds, "
      "written through setter; OutQuad unless SetEase says otherwise";
  // These six registrations share the name To and differ only in T. Getter, setter and duration
  // look alike in each, so endValue is what tells them apart.
  AddTo<float>(cls, tweens, "To", kTo);
  AddTo<engine::Vector2>(cls, tweens, "To", kTo);
  AddTo<engine::Vector3>(cls, tweens, "To", kTo);
  AddTo<engine::Vector4>(cls, tweens, "To", kTo);
  AddTo<engine::Color>(cls, tweens, "To", kTo);
  AddTo<engine::Quaternion>(cls, tweens, "To", kTo);
  // Whole numbers have their own name because a Lua number could fit both float and int, which
  // would leave To ambiguous.
  AddTo<int>(cls, tweens, "ToInt", "To for whole numbers: the values are rounded");
  cls.Static(
         "KillAll",
         [&tweens](std::optional<bool> complete) {
           // An omitted argument means false, so a plain KillAll() runs no completions.
           return tweens.KillAll(complete.value_or(false));
         },
         {"complete = false"},
         "kills every active tween (with complete at its end, with its completion); returns "
         "how many")
      .StaticProperty(
          "activeCount", [&tweens] { return tweens.active_count(); }, "tweens not yet ended");
}

}  // namespace

void Register(State& state, engine::Engine& engine) {
  RegisterEnums(state);
  RegisterTweener(state, engine);
  RegisterTweens(state, engine);
}

}  // namespace hearth::lua::tween
