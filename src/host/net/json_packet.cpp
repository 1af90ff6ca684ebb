/*
 * Empties the text so that a cleared packet carries no old message.
 */
#include "host/net/json_packet.h"

namespace hearth {

void JsonPacket::Clear() {
  JsonData.clear();
}

}  // namespace hearth
