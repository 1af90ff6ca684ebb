/*
 * Lets scripts inspect, play and stop a component's transitions. No constructor is added here, and
 * the state properties are read-only, so Play and Stop are the ways to act on one. Stop without an
 * argument counts as complete, so the callback runs unless a script passes false.
 */
#include <optional>

#include "lua/class.h"
#include "lua/uikit/script_callback.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_transition.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiTransition;
}  // namespace

void RegisterUiTransition(State& state, engine::Engine& engine) {
  Class<UiTransition>(state, "UiTransition",
                      "A named, timed effect of a component, run by the stage on unscaled time")
      .Property("name", &UiTransition::name, "the transition's name")
      .Property("duration", &UiTransition::duration, "seconds")
      .Property("playing", &UiTransition::playing, "true from Play until it completes or stops")
      .Method(
          "Play",
          [&engine](UiTransition& t, std::optional<Function<void()>> onComplete) {
            // A callback left out or nil becomes an empty std::function, so Play gets the same
            // type either way. The wrapper is given the engine's log, hence the capture by
            // reference: the engine must outlive these calls.
            t.Play(onComplete ? ScriptCallback(std::move(*onComplete), engine.log(),
                                               "UI transition completion")
                              : std::function<void()>{});
          },
          {"onComplete"}, "from the beginning; a play still running stops without its callback")
      .Method(
          "Stop",
          [](UiTransition& t, std::optional<bool> complete) { t.Stop(complete.value_or(true)); },
          {"complete = true"}, "with complete the current play's callback runs");
}

}  // namespace hearth::lua::uikit
