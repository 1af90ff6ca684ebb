/*
 * Offers the network script registration as a subsystem, through one static descriptor that
 * callers share.
 */
#include "host/net/net_subsystem.h"

#include "host/app/subsystem.h"
#include "host/net/net_lua.h"

namespace hearth {

const Subsystem& NetSubsystem() {
  static const Subsystem subsystem{.register_script_api = &RegisterNetScriptApi};
  return subsystem;
}

}  // namespace hearth
