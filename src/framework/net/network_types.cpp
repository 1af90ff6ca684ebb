/*
 * Turns the network enums into constant strings spelled like their enumerators, so FrameTimeout
 * (7) gives "FrameTimeout". The strings are literals, so callers may keep the pointers and must
 * not free them.
 */
#include "framework/net/network_types.h"

namespace hearth::framework {

const char* NetworkErrorCodeName(NetworkErrorCode code) {
  // There is no default case, so a compiler that checks enum switches can report an enumerator
  // left out. A number outside the enum, such as 99, falls through to "Unknown".
  switch (code) {
    case NetworkErrorCode::AddressFamilyError:
      return "AddressFamilyError";
    case NetworkErrorCode::ConnectError:
      return "ConnectError";
    case NetworkErrorCode::SendError:
      return "SendError";
    case NetworkErrorCode::SendQueueFull:
      return "SendQueueFull";
    case NetworkErrorCode::ReceiveError:
      return "ReceiveError";
    case NetworkErrorCode::FramingError:
      return "FramingError";
    case NetworkErrorCode::FrameTimeout:
      return "FrameTimeout";
    case NetworkErrorCode::SerializeError:
      return "SerializeError";
    case NetworkErrorCode::DeserializePacketHeaderError:
      return "DeserializePacketHeaderError";
    case NetworkErrorCode::DeserializePacketError:
      return "DeserializePacketError";
    case NetworkErrorCode::Unknown:
      break;
  }
  return "Unknown";
}

const char* AddressFamilyName(AddressFamily family) {
  switch (family) {
    case AddressFamily::InterNetwork:
      return "InterNetwork";
    case AddressFamily::InterNetworkV6:
      return "InterNetworkV6";
    case AddressFamily::Unknown:
      break;
  }
  return "Unknown";
}

}  // namespace hearth::framework
