#pragma once
// Host tests of the network layer: the real start scene (with ClientApp.Network and ClientApp.Lua),
// the network classes registered in the host's Lua state, a dev game server on a loopback port,
// and bounded waits that run frames until a condition holds.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/time.h"
#include "framework/net/network_channel.h"
#include "framework/net/network_component.h"
#include "game_server/game_server.h"
#include "host/net/net_lua.h"
#include "host/net/network_channel_helper.h"
#include "host/script_test.h"

namespace hearth::testing {

class NetTest : public ScriptTest {
 protected:
  static constexpr std::chrono::seconds kWait{10};
  static constexpr std::int32_t kHeartBeatId = 1;
  static constexpr std::int32_t kRawId = 999;

  // Boots the start scene and makes the network classes reachable from Lua.
  void BootNet() {
    Boot();
    // The host's script API may already carry them.
    if (L().GetGlobal("NetworkChannelHelper").IsNil()) RegisterNetScriptApi(L(), *engine_);
  }

  static tools::GameServerOptions ServerOptions() {
    tools::GameServerOptions options;
    options.heart_beat_id = kHeartBeatId;
    options.heart_beat_code = kHeartBeatId;
    options.raw_id = kRawId;
    options.record = true;
    return options;
  }
  void StartServer(tools::GameServerOptions options = ServerOptions()) {
    server_ = std::make_unique<tools::GameServer>(std::move(options));
    server_->Start();
  }

  std::shared_ptr<framework::NetworkChannel> MakeChannel(const std::string& name) {
    return ClientApp::Component<framework::NetworkComponent>()->CreateNetworkChannel(
        name, framework::ServiceType::Tcp, std::make_shared<NetworkChannelHelper>());
  }

  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWait) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_->RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Frames whose game time stands still (heartbeats wait while the network catches up).
  bool RunUntilFrozen(const std::function<bool()>& done) {
    auto& clock = dynamic_cast<engine::FixedStepClock&>(engine_->clock());
    clock.set_step(0);
    const bool ok = RunUntil(done);
    clock.set_step(0.02);
    return ok;
  }
  bool Connect(framework::NetworkChannel& channel) {
    return channel.Connect("127.0.0.1", server_->port()) &&
           RunUntilFrozen([&] { return channel.connected(); });
  }
  // A Lua expression, evaluated once per frame until it is true.
  bool RunUntilLua(const std::string& condition) {
    return RunUntil([&] { return Eval<bool>("return " + condition); });
  }

  std::unique_ptr<tools::GameServer> server_;
};

}  // namespace hearth::testing
