#include "host/net/json_packet_handler.h"

#include <stdexcept>

#include "engine/log.h"
#include "host/luahost/script_contract.h"
#include "host/net/game_scripts.h"
#include "host/net/json_packet.h"
#include "lua/script_errors.h"
#include "lua/stack.h"

namespace hearth {

JsonPacketHandler::JsonPacketHandler()
    : NetMsg(ScriptContract::GetFunction<void(const std::string&)>(GameScripts(),
                                                                   ScriptContract::kNetMsg)) {}

void JsonPacketHandler::Handle(framework::NetworkChannel*, framework::Packet& packet) {
  auto* json = dynamic_cast<JsonPacket*>(&packet);
  if (json == nullptr)
    throw std::invalid_argument("JsonPacketHandler: the packet is not a JsonPacket");
  if (!NetMsg) {
    NetMsg = ScriptContract::GetFunction<void(const std::string&)>(GameScripts(),
                                                                   ScriptContract::kNetMsg);
    if (!NetMsg) return;
  }
  try {
    NetMsg(json->JsonData);
  } catch (const lua::Error& e) {
    // Reported as the game's own error, once with its traceback; the packets after it go on.
    lua::ReportScriptError(NetMsg.ref(), engine::CurrentLogger(), "global NetMsg", e);
  }
}

}  // namespace hearth
