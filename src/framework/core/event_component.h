#pragma once
// The event bus as a framework component: the pool, dispatched once per frame in Update.
#include <string_view>

#include "engine/profiler.h"
#include "framework/core/event_pool.h"
#include "framework/core/framework_component.h"

namespace hearth::framework {

class EventComponent final : public FrameworkComponent {
 public:
  explicit EventComponent(engine::SceneObject& owner);
  std::string_view type_name() const override { return "EventComponent"; }

  bool Subscribe(std::int32_t id, const EventHandler& handler) {
    return pool_.Subscribe(id, handler);
  }
  bool Unsubscribe(std::int32_t id, const EventHandler& handler) {
    return pool_.Unsubscribe(id, handler);
  }
  bool Check(std::int32_t id, const EventHandler& handler) const {
    return pool_.Check(id, handler);
  }
  std::size_t Count(std::int32_t id) const { return pool_.HandlerCount(id); }
  void Fire(engine::Object* sender, std::unique_ptr<GameEventArgs> args) {
    pool_.Fire(sender, std::move(args));
  }
  void FireNow(engine::Object* sender, std::unique_ptr<GameEventArgs> args) {
    pool_.FireNow(sender, std::move(args));
  }
  EventPool& pool() { return pool_; }

  void Update() override {
    engine::ProfileScope profile_scope(engine().profiler(), "Events", "script");
    pool_.Update();
  }
  void OnDestroy() override { pool_.Shutdown(); }

 private:
  EventPool pool_;
};

// Fires `args` on the engine's event bus, to be dispatched in its next Update; an engine without
// one logs `lost` and gives the arguments back to the pool.
void FireOnBus(engine::Engine& engine, engine::Object* sender, std::unique_ptr<GameEventArgs> args,
               std::string_view lost);

}  // namespace hearth::framework
