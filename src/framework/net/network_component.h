#pragma once
// The network manager as a framework component: creates, finds and destroys named network
// channels, updates them once per frame on the main thread, and fires their events on the
// event bus with itself as the sender. Owns the channels (scripts may share them).
#include <memory>
#include <string>
#include <vector>

#include "framework/core/framework_component.h"
#include "framework/net/network_channel.h"

namespace hearth::framework {

class EventComponent;

class NetworkComponent final : public FrameworkComponent {
 public:
  explicit NetworkComponent(engine::SceneObject& owner);
  ~NetworkComponent() override;
  std::string_view type_name() const override { return "NetworkComponent"; }

  // A new channel served by `helper`, which is initialized with it. Throws
  // std::invalid_argument for a name in use or a missing helper.
  std::shared_ptr<NetworkChannel> CreateNetworkChannel(
      const std::string& name, ServiceType serviceType,
      std::shared_ptr<INetworkChannelHelper> networkChannelHelper);
  bool HasNetworkChannel(const std::string& name) const;
  // The channel, or null.
  std::shared_ptr<NetworkChannel> GetNetworkChannel(const std::string& name) const;
  std::vector<std::shared_ptr<NetworkChannel>> GetAllNetworkChannels() const { return channels_; }
  int NetworkChannelCount() const { return static_cast<int>(channels_.size()); }
  // Shuts the channel down and forgets it; false when there is none of that name.
  bool DestroyNetworkChannel(const std::string& name);

  void Update() override;
  void OnDestroy() override;

 private:
  void FireEvent(std::unique_ptr<GameEventArgs> args);
  void ShutdownAll();

  std::vector<std::shared_ptr<NetworkChannel>> channels_;  // creation order
  engine::Handle<EventComponent> event_;
};

}  // namespace hearth::framework
