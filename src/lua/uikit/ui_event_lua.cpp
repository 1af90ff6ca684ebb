#include <string>

#include "engine/types.h"
#include "lua/class.h"
#include "lua/uikit/event_names.h"
#include "lua/uikit/ui_object_stack.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_event.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiEvent;
using hearth::uikit::UiHandle;
}  // namespace

void RegisterUiEvent(State& state, engine::Engine&) {
  Class<UiEvent>(state, "UiEvent",
                 "What a listener receives; its own copy, read it during the call or keep what "
                 "it needs")
      .Property(
          "type", [](const UiEvent& e) { return std::string(ScriptEventName(e.type)); },
          "the event's name as scripts give it (\"click\", \"touchBegin\", ...)")
      .Property(
          "sender", [](const UiEvent& e) { return UiHandle<UiObject>(e.sender.lock()); },
          "the object whose listener runs now")
      .Property(
          "target", [](const UiEvent& e) { return UiHandle<UiObject>(e.target.lock()); },
          "the object the event started at")
      .ReadOnlyField("touchId", &UiEvent::touch_id, "the touch that caused it, or -1")
      .ReadOnlyField("x", &UiEvent::x, "the touch in UI-root coordinates")
      .ReadOnlyField("y", &UiEvent::y, "the touch in UI-root coordinates")
      .Property(
          "position", [](const UiEvent& e) { return engine::Vector2(e.x, e.y); },
          "the touch in UI-root coordinates, as a Vector2")
      .Property(
          "data", [](const UiEvent& e) -> const std::any& { return e.data; },
          "a drop's payload, or what a script dispatched with the event")
      .ReadOnlyField("isPropagationStopped", &UiEvent::stopped, "true after StopPropagation")
      .Method(
          "StopPropagation", [](UiEvent& e) { e.StopPropagation(); },
          "the containers above do not hear this event")
      .Method(
          "PreventDefault", [](UiEvent& e) { e.PreventDefault(); },
          "the toolkit skips what it does after the listeners (a drag end's drop)");
}

}  // namespace hearth::lua::uikit
