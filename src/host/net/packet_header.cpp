/*
 * Returns a used header to the zero length it starts with.
 */
#include "host/net/packet_header.h"

namespace hearth {

void PacketHeader::Clear() {
  packet_length_ = 0;
}

}  // namespace hearth
