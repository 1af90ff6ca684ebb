/*
 * Lets scripts follow a running tween, delay it, hear of its end or kill it. SetDelay and
 * OnComplete return the tween they were called on, so a script can write
 * tween:SetDelay(0.5):OnComplete(f). No constructor is added here, so a script works on tweens it
 * is handed.
 */
#include <memory>
#include <optional>

#include "lua/class.h"
#include "lua/uikit/script_callback.h"
#include "lua/uikit/ui_object_stack.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_tween.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiTween;
}  // namespace

void RegisterUiTween(State& state, engine::Engine& engine) {
  Class<UiTween>(state, "UiTween",
                 "A timed change of an object's position, one axis of it, its scale or its "
                 "alpha; the UI root runs it on unscaled time")
      .Property("duration", &UiTween::duration, "seconds")
      .Property("delay", &UiTween::delay, "seconds before it starts")
      .Property("started", &UiTween::started, "true once the delay has passed")
      .Property("finished", &UiTween::finished, "true once completed or killed")
      .Property("target", &UiTween::target, "the object it changes")
      .Method(
          "SetDelay",
          [](std::shared_ptr<UiTween> tween, float seconds) {
            tween->SetDelay(seconds);
            // The same shared_ptr goes back, so the chained call acts on this tween and not on a
            // copy.
            return tween;
          },
          {"seconds"}, "the tween: waits before starting, from its start value then")
      .Method(
          "OnComplete",
          [&engine](std::shared_ptr<UiTween> tween, Function<void()> callback) {
            // The script function is moved into the wrapper, which takes the engine's log and a
            // label for this kind of callback.
            tween->OnComplete(
                ScriptCallback(std::move(callback), engine.log(), "UI tween completion"));
            return tween;
          },
          {"function"}, "the tween: called once at the end (not when killed)")
      .Method(
          "Kill",
          [](UiTween& tween, std::optional<bool> complete) {
            // The default is the reverse of UiTransition's Stop: a plain Kill leaves the object
            // where it is and runs no callback.
            tween.Kill(complete.value_or(false));
          },
          {"complete = false"}, "stops where it is, or with complete at the end with the callback");
}

}  // namespace hearth::lua::uikit
