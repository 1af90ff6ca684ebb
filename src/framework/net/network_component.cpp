/*
 * Keeps the named channels in creation order, gives each the frame's unscaled time and passes the
 * events they raise on to the event bus. Names are unique because creation refuses one already in
 * the list. A channel reaches the component through a handle in its sink, not a raw pointer, as it
 * may live longer. Channels leave the list before they are shut down, so code run by a shutdown no
 * longer finds them here.
 */
#include "framework/net/network_component.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/profiler.h"
#include "framework/core/event_component.h"

namespace hearth::framework {

NetworkComponent::NetworkComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

NetworkComponent::~NetworkComponent() {
  ShutdownAll();
}

std::shared_ptr<NetworkChannel> NetworkComponent::CreateNetworkChannel(
    const std::string& name, ServiceType serviceType,
    std::shared_ptr<INetworkChannelHelper> networkChannelHelper) {
  if (HasNetworkChannel(name))
    throw std::invalid_argument(
        fmt::format("a network channel with this name already exists: {}", name));
  if (!networkChannelHelper)
    throw std::invalid_argument(fmt::format("a network channel needs a helper: {}", name));
  const engine::Handle<NetworkComponent> self(this);
  // The sink outlives this component when a script keeps the channel: it then drops the events.
  auto sink = [self](std::unique_ptr<GameEventArgs> args) {
    if (NetworkComponent* component = self.Get()) {
      component->FireEvent(std::move(args));
    } else {
      ReferencePool::Release(std::move(args));
    }
  };
  std::shared_ptr<NetworkChannel> channel =
      NetworkChannel::Create(name, std::move(networkChannelHelper), sink, &engine().log());
  channels_.push_back(channel);
  return channel;
}

bool NetworkComponent::HasNetworkChannel(const std::string& name) const {
  return GetNetworkChannel(name) != nullptr;
}

std::shared_ptr<NetworkChannel> NetworkComponent::GetNetworkChannel(const std::string& name) const {
  for (const auto& channel : channels_) {
    if (channel->name() == name) return channel;
  }
  return nullptr;
}

bool NetworkComponent::DestroyNetworkChannel(const std::string& name) {
  auto found = std::find_if(channels_.begin(), channels_.end(),
                            [&](const auto& channel) { return channel->name() == name; });
  if (found == channels_.end()) return false;
  // This reference keeps the channel alive once it is erased. Erasing before Shutdown also means
  // that `found` is no longer needed if a callback changes the list.
  const std::shared_ptr<NetworkChannel> channel = *found;
  channels_.erase(found);
  channel->Shutdown();
  return true;
}

void NetworkComponent::Update() {
  engine::ProfileScope profile_scope(engine().profiler(), "Network channels", "framework");
  const float elapsed = engine().time().unscaledDeltaTime();
  // A copy: handlers may create or destroy channels while we walk.
  const std::vector<std::shared_ptr<NetworkChannel>> channels = channels_;
  for (const auto& channel : channels) {
    // A handler of an earlier channel may have destroyed this one, which is still in the copy but
    // already shut down.
    if (!channel->shut_down()) channel->Update(elapsed);
  }
}

void NetworkComponent::OnDestroy() {
  ShutdownAll();
}

void NetworkComponent::ShutdownAll() {
  std::vector<std::shared_ptr<NetworkChannel>> channels;
  // The swap empties the member first, so a second call, as from the destructor after OnDestroy,
  // finds nothing to do, and callbacks that change the list do not disturb the loop.
  channels.swap(channels_);
  for (const auto& channel : channels) channel->Shutdown();
}

void NetworkComponent::FireEvent(std::unique_ptr<GameEventArgs> args) {
  // The bus is looked up at the first event and again whenever the handle is null.
  if (event_.IsNull())
    event_ = engine::Handle<EventComponent>(GetComponent<EventComponent>(engine()));
  if (EventComponent* bus = event_.Get()) {
    bus->Fire(this, std::move(args));
  } else {
    ReferencePool::Release(std::move(args));
  }
}

}  // namespace hearth::framework
