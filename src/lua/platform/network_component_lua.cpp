#include <memory>
#include <string>

#include "framework/net/network_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterNetworkComponent(lua::State& state, engine::Engine&) {
  using framework::INetworkChannelHelper;
  using framework::NetworkComponent;
  using framework::ServiceType;
  lua::Class<NetworkComponent>(state, "NetworkComponent",
                               "The framework's network manager: named network channels")
      .Base<framework::FrameworkComponent>()
      .Method(
          "CreateNetworkChannel",
          [](NetworkComponent& n, const std::string& name,
             std::shared_ptr<INetworkChannelHelper> helper) {
            return n.CreateNetworkChannel(name, ServiceType::Tcp, std::move(helper));
          },
          {"name", "helper"}, "a new TCP channel; errors for a name in use")
      .Method("CreateNetworkChannel", &NetworkComponent::CreateNetworkChannel,
              {"name", "serviceType", "helper"}, "a new channel of that service")
      .Method("HasNetworkChannel", &NetworkComponent::HasNetworkChannel, {"name"},
              "whether a channel has that name")
      .Method("GetNetworkChannel", &NetworkComponent::GetNetworkChannel, {"name"},
              "the channel, or nil")
      .Method("GetAllNetworkChannels", &NetworkComponent::GetAllNetworkChannels,
              "every channel, in creation order")
      .Method("DestroyNetworkChannel", &NetworkComponent::DestroyNetworkChannel, {"name"},
              "false when there is none; closes and shuts it down")
      .Property("NetworkChannelCount", &NetworkComponent::NetworkChannelCount,
                "the number of channels");
}

}  // namespace hearth::lua::platform
