#include "host/net/bytes_packet.h"

namespace hearth {

void BytesPacket::Clear() {}

}  // namespace hearth
