/*
 * Registers the entry procedure with scripts, binding the same three flags that OnUpdate steers
 * by.
 */
#include "host/startup/procedure_launch.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterProcedureLaunchScript(lua::State& state, engine::Engine&) {
  using P = ProcedureLaunch;
  // InitSDK does not look at IsInitSDK, so a script that calls it starts another handshake, and
  // the new answer overwrites IsInit and IsSDKError.
  lua::Class<P>(state, "ProcedureLaunch",
                "The entry procedure: loading screen, UI groups, SDK handshake, resource mode")
      .Base<ProcedureBase>()
      .Field("IsInitSDK", &P::IsInitSDK, "the SDK handshake has been started")
      .Field("IsInit", &P::IsInit, "the SDK handshake has answered")
      .Field("IsSDKError", &P::IsSDKError, "the handshake's answer was a failure")
      .Method("InitSDK", &P::InitSDK,
              "starts the SDK handshake; a failure shows the \"initfailed\" box that quits");
}

}  // namespace hearth
