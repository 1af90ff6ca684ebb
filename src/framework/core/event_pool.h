#pragma once
// The event bus's core: handlers by event id, a queue of fired events dispatched in order at the
// next Update, and the return of dispatched arguments to the reference pool.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "framework/core/game_event_args.h"

namespace hearth::engine {
class Object;
class Logger;
}  // namespace hearth::engine

namespace hearth::framework {

// A callable with an identity, so the same handler can be unsubscribed later. Copies share the
// identity; a key given by the creator (a script function, say) makes separately built handlers
// equal.
class EventHandler {
 public:
  using Function = std::function<void(engine::Object* sender, GameEventArgs& args)>;
  EventHandler() = default;
  explicit EventHandler(Function function, const void* key = nullptr)
      : function_(std::make_shared<Function>(std::move(function))),
        key_(key != nullptr ? key : function_.get()) {}
  void operator()(engine::Object* sender, GameEventArgs& args) const { (*function_)(sender, args); }
  bool operator==(const EventHandler& other) const { return key_ == other.key_; }
  explicit operator bool() const { return function_ != nullptr; }
  const void* key() const { return key_; }

 private:
  std::shared_ptr<Function> function_;
  const void* key_ = nullptr;
};

class EventPool {
 public:
  explicit EventPool(engine::Logger& log) : log_(log) {}
  ~EventPool();

  // False when that handler is already subscribed to that id.
  bool Subscribe(std::int32_t id, const EventHandler& handler);
  // False when it was not subscribed.
  bool Unsubscribe(std::int32_t id, const EventHandler& handler);
  bool Check(std::int32_t id, const EventHandler& handler) const;
  std::size_t HandlerCount(std::int32_t id) const;

  // Queues the event for the next Update. Safe from any thread. A sender the engine destroys
  // before the dispatch reaches the handlers as null.
  void Fire(engine::Object* sender, std::unique_ptr<GameEventArgs> args);
  // Dispatches at once, then releases the arguments to the reference pool.
  void FireNow(engine::Object* sender, std::unique_ptr<GameEventArgs> args);
  // Dispatches the events queued before this call, in order. Events fired by handlers wait for
  // the next Update, so a handler that fires again cannot keep one Update running forever.
  void Update();
  std::size_t queued() const;
  // Drops every handler and releases every queued event.
  void Shutdown();

 private:
  struct Queued {
    engine::Object* sender;
    // Tells at dispatch whether an engine-owned sender is still alive.
    engine::Handle<engine::Object> sender_handle;
    std::unique_ptr<GameEventArgs> args;
  };
  void Dispatch(engine::Object* sender, GameEventArgs& args);

  engine::Logger& log_;
  std::unordered_map<std::int32_t, std::vector<EventHandler>> handlers_;
  mutable std::mutex queue_mutex_;
  std::vector<Queued> queue_;
};

}  // namespace hearth::framework
