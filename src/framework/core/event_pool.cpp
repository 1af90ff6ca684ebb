/*
 * Keeps handler lists by event id and a queue of fired events. Any thread may put an event in the
 * queue; Update takes the whole batch and hands each event to the handlers of its id, after which
 * the arguments return to the reference pool. The mutex guards only the queue, so subscribing and
 * dispatching must stay on one thread.
 */
#include "framework/core/event_pool.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace hearth::framework {

namespace detail {
// The first class to ask gets 1000 and the next 1001, so ids depend on the order of asking and
// must not be saved across runs.
std::int32_t NextEventId() {
  static std::atomic<std::int32_t> next{1000};
  return next.fetch_add(1);
}
}  // namespace detail

EventPool::~EventPool() {
  Shutdown();
}

bool EventPool::Subscribe(std::int32_t id, const EventHandler& handler) {
  if (!handler) return false;
  auto& list = handlers_[id];
  if (std::find(list.begin(), list.end(), handler) != list.end()) return false;
  list.push_back(handler);
  return true;
}

bool EventPool::Unsubscribe(std::int32_t id, const EventHandler& handler) {
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return false;
  auto& list = it->second;
  auto found = std::find(list.begin(), list.end(), handler);
  if (found == list.end()) return false;
  list.erase(found);
  if (list.empty()) handlers_.erase(it);
  return true;
}

bool EventPool::Check(std::int32_t id, const EventHandler& handler) const {
  auto it = handlers_.find(id);
  return it != handlers_.end() &&
         std::find(it->second.begin(), it->second.end(), handler) != it->second.end();
}

std::size_t EventPool::HandlerCount(std::int32_t id) const {
  auto it = handlers_.find(id);
  return it == handlers_.end() ? 0 : it->second.size();
}

void EventPool::Fire(engine::Object* sender, std::unique_ptr<GameEventArgs> args) {
  if (!args) return;
  std::lock_guard lock(queue_mutex_);
  queue_.push_back({sender, engine::Handle<engine::Object>(sender), std::move(args)});
}

void EventPool::FireNow(engine::Object* sender, std::unique_ptr<GameEventArgs> args) {
  if (!args) return;
  Dispatch(sender, *args);
  ReferencePool::Release(std::move(args));
}

void EventPool::Update() {
  std::vector<Queued> batch;
  {
    // The lock covers only the swap: a handler that calls Fire would otherwise deadlock on this
    // non-recursive mutex. Its event lands in the emptied queue_.
    std::lock_guard lock(queue_mutex_);
    batch.swap(queue_);
  }
  for (Queued& event : batch) {
    // A sender whose handle has no table is passed on as the raw pointer; with a table, a handle
    // that now reads null means the object is gone.
    const bool sender_gone = event.sender_handle.table() != nullptr && event.sender_handle.IsNull();
    Dispatch(sender_gone ? nullptr : event.sender, *event.args);
    ReferencePool::Release(std::move(event.args));
  }
}

std::size_t EventPool::queued() const {
  std::lock_guard lock(queue_mutex_);
  return queue_.size();
}

void EventPool::Dispatch(engine::Object* sender, GameEventArgs& args) {
  const std::int32_t id = args.Id();
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return;
  // Handlers may subscribe or unsubscribe while we walk: walk a copy, skip the ones removed.
  const std::vector<EventHandler> snapshot = it->second;
  for (const EventHandler& handler : snapshot) {
    // If A and B are subscribed and A removes B, B is skipped here; a handler that A adds is not
    // in the snapshot and first runs for the next event.
    if (!Check(id, handler)) continue;
    try {
      handler(sender, args);
    } catch (const std::exception& e) {
      // The failing handler ends this event's dispatch; the queue itself goes on.
      log_.Error("event {} handler failed: {}", id, e.what());
      return;
    } catch (...) {
      // Scripts and libraries may throw anything; it must not escape into the frame loop.
      log_.Error("event {} handler failed with an unknown error", id);
      return;
    }
  }
}

void EventPool::Shutdown() {
  handlers_.clear();
  std::vector<Queued> pending;
  {
    std::lock_guard lock(queue_mutex_);
    pending.swap(queue_);
  }
  for (Queued& event : pending) ReferencePool::Release(std::move(event.args));
}

}  // namespace hearth::framework
