/*
 * Connects Lua functions to the framework's event bus. Going in, a script function is wrapped in
 * an EventHandler that carries the function's address as identity, so that Check, Subscribe and
 * Unsubscribe agree on which function is meant although each call builds a new wrapper. Going out,
 * Fire and FireNow give the bus a pooled copy of the script's arguments, and a class without a
 * registered copier is refused with an error.
 */
#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/core/event_component.h"
#include "framework/core/game_event_args.h"
#include "lua/class.h"
#include "lua/platform/fireable_event_args.h"
#include "lua/platform/object_types.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/scoped_borrow.h"

namespace hearth::lua::platform {

namespace {
using framework::EventComponent;
using framework::GameEventArgs;

// function(sender, args)
using ScriptHandler = Function<void(MostDerived, Value)>;

// The Lua function itself is the handler's identity: subscribing it again is refused and passing
// it to Unsubscribe finds it. A subscribed function is referenced, so its address stays its own.
const void* IdentityOf(const Ref& function) {
  lua_State* L = function.state();
  // A closed state gives a null identity, since there is no stack to push the function on.
  if (L == nullptr) return nullptr;
  // Puts the stack top back on return. The address read below stays valid after that because the
  // Ref, not the stack slot, keeps the function alive.
  StackRestore restore(L);
  function.Push(L);
  return lua_topointer(L, -1);
}

// The lambda captures the ScriptHandler by value, so a subscribed handler keeps its Lua function
// referenced for as long as the bus stores it.
framework::EventHandler MakeHandler(const ScriptHandler& function) {
  return framework::EventHandler(
      [function](engine::Object* sender, GameEventArgs& args) {
        lua_State* L = function.ref().state();
        if (L == nullptr) return;  // the state is closed: nobody to tell
        // The bus returns the arguments to its pool after the dispatch.
        ScopedBorrow<GameEventArgs> lent(L, args);
        // The script gets the borrowed value, not an owned object; the loan ends when this lambda
        // returns, also when the call throws.
        function(MostDerived{sender}, lent.value());
      },
      IdentityOf(function.ref()));
}

// The bus takes ownership of what it dispatches; a script's object stays the script's.
std::unique_ptr<GameEventArgs> CopyForBus(State& state, const GameEventArgs& args) {
  if (auto copy = FireableEventArgs::Copy(args)) return copy;
  // typeid on the reference gives the dynamic class, so the message names what the script really
  // passed. Firing a ShowEntitySuccessEventArgs that has no copier reads
  // "ShowEntitySuccessEventArgs cannot be fired from a script"; a class unknown to the registry
  // falls back to "GameEventArgs".
  const detail::ClassInfo* info = state.registry().FindByType(typeid(args));
  throw std::runtime_error(
      fmt::format("{} cannot be fired from a script",
                  (info != nullptr ? info->name : std::string("GameEventArgs"))));
}

void RegisterGameEventArgs(State& state) {
  Class<GameEventArgs>(state, "GameEventArgs", "Base of the event bus's event-argument classes")
      .Property("Id", &GameEventArgs::Id,
                "the event id the bus dispatches by (its class's EventId)");
}
}  // namespace

// GameEventArgs is registered before the bus whose methods take it. The two firing lambdas keep a
// reference to the state, which must therefore outlive them.
void RegisterEventComponent(State& state, engine::Engine&) {
  RegisterGameEventArgs(state);
  Class<EventComponent>(state, "EventComponent",
                        "The framework's event bus: handlers by event id, events queued until its "
                        "next update")
      .Base<framework::FrameworkComponent>()
      .Method("Count", &EventComponent::Count, {"id"}, "the number of handlers of that id")
      .Method(
          "Check",
          [](const EventComponent& bus, std::int32_t id, const ScriptHandler& handler) {
            // This handler is a temporary used for the comparison; nothing is subscribed.
            return bus.Check(id, MakeHandler(handler));
          },
          {"id", "function"}, "whether that function handles that id")
      .Method(
          "Subscribe",
          [](EventComponent& bus, std::int32_t id, const ScriptHandler& handler) {
            return bus.Subscribe(id, MakeHandler(handler));
          },
          {"id", "function(sender, args)"},
          "false when that function already handles it; args is valid only during the call")
      .Method(
          "Unsubscribe",
          [](EventComponent& bus, std::int32_t id, const ScriptHandler& handler) {
            return bus.Unsubscribe(id, MakeHandler(handler));
          },
          {"id", "function"}, "false when that function did not handle it")
      .Method(
          "Fire",
          [&state](EventComponent& bus, engine::Object* sender, const GameEventArgs& args) {
            // The copy is made before the bus is called, so a refused class throws with nothing
            // queued, and later changes to the script's object do not reach the queued event.
            bus.Fire(sender, CopyForBus(state, args));
          },
          {"sender", "args"}, "queues a copy of args for the bus's next update")
      .Method(
          "FireNow",
          [&state](EventComponent& bus, engine::Object* sender, const GameEventArgs& args) {
            bus.FireNow(sender, CopyForBus(state, args));
          },
          {"sender", "args"}, "dispatches a copy of args at once");
}

}  // namespace hearth::lua::platform
