/*
 * Wraps the owner's typed handler into one generic event handler at construction and hands that
 * same stored handler to the bus for every check, subscription and removal, which is how the bus
 * can recognise it. The bus is looked up again on each call, so a call made while there is none,
 * even from the destructor, does nothing.
 */
#include "host/entities/show_success_subscription.h"

#include "framework/core/event_component.h"
#include "host/app/client_app.h"

namespace hearth {

ShowSuccessSubscription::ShowSuccessSubscription(Handler handler)
    : handler_([handler = std::move(handler)](engine::Object*, framework::GameEventArgs& args) {
        // An event of another type is dropped here without a call.
        if (auto* shown = dynamic_cast<framework::ShowEntitySuccessEventArgs*>(&args)) {
          handler(*shown);
        }
      }) {}

void ShowSuccessSubscription::Subscribe() {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  const auto id = framework::ShowEntitySuccessEventArgs::EventId();
  if (bus != nullptr && !bus->Check(id, handler_)) bus->Subscribe(id, handler_);
}

void ShowSuccessSubscription::Unsubscribe() {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  const auto id = framework::ShowEntitySuccessEventArgs::EventId();
  if (bus != nullptr && bus->Check(id, handler_)) bus->Unsubscribe(id, handler_);
}

bool ShowSuccessSubscription::Subscribed() const {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  return bus != nullptr && bus->Check(framework::ShowEntitySuccessEventArgs::EventId(), handler_);
}

}  // namespace hearth
