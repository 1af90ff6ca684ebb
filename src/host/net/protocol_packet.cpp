/*
 * Leaves a cleared packet holding its previous Code and Data.
 */
#include "host/net/protocol_packet.h"

namespace hearth {

void ProtocolPacket::Clear() {}

}  // namespace hearth
