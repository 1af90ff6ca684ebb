#pragma once
// The small value types of the network layer: the service a channel speaks, the address family
// of a connection, and the codes of the network-error event.
#include <cstdint>

namespace hearth::framework {

// Only TCP channels exist; the value is kept so scripts name the service they ask for.
enum class ServiceType { Tcp = 0 };

// The socket address families, numbered as the scripts know them.
enum class AddressFamily { Unknown = 0, InterNetwork = 2, InterNetworkV6 = 23 };

enum class NetworkErrorCode {
  Unknown = 0,
  AddressFamilyError = 1,  // the address is not of the family asked for, or does not resolve
  ConnectError = 2,        // refused, unreachable or timed out
  SendError = 3,           // the socket failed while writing
  SendQueueFull = 4,       // the peer does not read what we send
  ReceiveError = 5,        // the socket failed while reading, or closed inside a frame
  FramingError = 6,        // a length field out of range
  FrameTimeout = 7,        // a frame did not complete within the frame deadline
  SerializeError = 8,      // the helper could not serialize a packet
  DeserializePacketHeaderError = 9,
  DeserializePacketError = 10,
};

const char* NetworkErrorCodeName(NetworkErrorCode code);
const char* AddressFamilyName(AddressFamily family);

}  // namespace hearth::framework
