/*
 * Passes event arguments to the engine's event bus when it has one, and otherwise logs the
 * caller's text and recycles the arguments.
 */
#include "framework/core/event_component.h"

#include "engine/engine.h"
#include "framework/core/reference_pool.h"

namespace hearth::framework {

EventComponent::EventComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner), pool_(owner.engine().log()) {}

void FireOnBus(engine::Engine& engine, engine::Object* sender, std::unique_ptr<GameEventArgs> args,
               std::string_view lost) {
  if (auto* bus = GetComponent<EventComponent>(engine); bus != nullptr) {
    bus->Fire(sender, std::move(args));
    return;
  }
  engine.log().Warning(lost);
  // Release clears the arguments for reuse instead of deleting them.
  ReferencePool::Release(std::move(args));
}

}  // namespace hearth::framework
