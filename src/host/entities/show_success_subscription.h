#pragma once
// One owner's handler of the entity manager's show-success event, subscribed on the application's
// event bus while the owner waits for entities it asked for (attachments of entities and
// windows). Owns the handler's identity, so the owner can tell whether it is subscribed.
#include <functional>

#include "framework/core/event_pool.h"
#include "framework/entity/entity_events.h"

namespace hearth {

class ShowSuccessSubscription {
 public:
  using Handler = std::function<void(framework::ShowEntitySuccessEventArgs& args)>;

  explicit ShowSuccessSubscription(Handler handler);
  ~ShowSuccessSubscription() { Unsubscribe(); }
  ShowSuccessSubscription(const ShowSuccessSubscription&) = delete;
  ShowSuccessSubscription& operator=(const ShowSuccessSubscription&) = delete;

  // Each does nothing when the bus is missing or the state already holds.
  void Subscribe();
  void Unsubscribe();
  bool Subscribed() const;

 private:
  framework::EventHandler handler_;
};

}  // namespace hearth
