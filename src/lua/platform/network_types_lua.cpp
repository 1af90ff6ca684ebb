#include "framework/net/network_types.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterNetworkTypes(lua::State& state, engine::Engine&) {
  using framework::AddressFamily;
  using framework::NetworkErrorCode;
  using framework::ServiceType;
  lua::Enum<ServiceType>(state, "ServiceType", {{"Tcp", ServiceType::Tcp}},
                         "The service a network channel speaks (TCP only)");
  lua::Enum<AddressFamily>(
      state, "AddressFamily",
      {{"Unknown", AddressFamily::Unknown},
       {"InterNetwork", AddressFamily::InterNetwork},
       {"InterNetworkV6", AddressFamily::InterNetworkV6}},
      "Socket address families: InterNetwork (IPv4, 2), InterNetworkV6 (IPv6, 23)");
  lua::Enum<NetworkErrorCode>(
      state, "NetworkErrorCode",
      {{"Unknown", NetworkErrorCode::Unknown},
       {"AddressFamilyError", NetworkErrorCode::AddressFamilyError},
       {"ConnectError", NetworkErrorCode::ConnectError},
       {"SendError", NetworkErrorCode::SendError},
       {"SendQueueFull", NetworkErrorCode::SendQueueFull},
       {"ReceiveError", NetworkErrorCode::ReceiveError},
       {"FramingError", NetworkErrorCode::FramingError},
       {"FrameTimeout", NetworkErrorCode::FrameTimeout},
       {"SerializeError", NetworkErrorCode::SerializeError},
       {"DeserializePacketHeaderError", NetworkErrorCode::DeserializePacketHeaderError},
       {"DeserializePacketError", NetworkErrorCode::DeserializePacketError}},
      "Why a network channel failed (NetworkErrorEventArgs.ErrorCode)");
}

}  // namespace hearth::lua::platform
