/*
 * Create joins a channel to a FrameHelper and a RecordingHandler. A sent TestPacket becomes bytes
 * through Serialize and Frame; received bytes go through DeserializePacketHeader and
 * DeserializePacket, and the handler then copies them into its packets. Network events take a
 * separate path: closures subscribed in the NetworkWorld constructor append them to events_. A
 * test starts an action, pumps frames with one of the RunUntil methods, and then reads the
 * counters, packets and events.
 */
#pragma once
// A world for network-channel tests: a real engine with the event bus and the network manager, a
// small channel helper for the game's frame layout (4-byte big-endian length, 4-byte code,
// body), a handler that records what arrives, every network event as it was fired, and bounded
// waits that run frames until a condition holds.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/time.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/framework_test_world.h"
#include "framework/net/i_network_channel_helper.h"
#include "framework/net/i_packet_handler.h"
#include "framework/net/network_channel.h"
#include "framework/net/network_component.h"
#include "framework/net/network_events.h"
#include "game_server/game_server.h"

namespace hearth::framework::testing {

// Appends the most significant byte first, so 258 becomes 0, 0, 1, 2. The shifts work on the
// unsigned bits, which keeps negative values well defined.
inline void PutInt(engine::Bytes& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Reads the first four bytes without checking the size, so callers must supply at least four. Each
// byte is widened to unsigned first, because shifting a promoted int left by 24 could reach the
// sign bit.
inline std::int32_t GetInt(std::span<const std::uint8_t> in) {
  return static_cast<std::int32_t>((std::uint32_t(in[0]) << 24) | (std::uint32_t(in[1]) << 16) |
                                   (std::uint32_t(in[2]) << 8) | std::uint32_t(in[3]));
}

inline engine::Bytes Frame(std::int32_t code, const engine::Bytes& body) {
  engine::Bytes frame;
  // The length covers the code and the body but not itself: a 3-byte body gives 7, in a frame of
  // 11 bytes.
  PutInt(frame, static_cast<std::int32_t>(body.size() + 4));
  PutInt(frame, code);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

struct TestHeader final : IPacketHeader {
  std::int32_t length = 0;
  std::int32_t PacketLength() const override { return length; }
  void Clear() override { length = 0; }
};

struct TestPacket final : Packet {
  std::int32_t code = 0;
  engine::Bytes body;
  // The id stays 1 whatever the code is, matching RecordingHandler::Id, so a single handler
  // receives packets of every code.
  std::int32_t Id() const override { return 1; }
  void Clear() override {
    code = 0;
    body.clear();
  }
};

// The frame layout, as a helper that counts how the channel calls it.
class FrameHelper final : public INetworkChannelHelper {
 public:
  std::int32_t heart_beat_id = 1;
  // A body too short for the code is reported as a custom error (its length) instead of dropped.
  bool report_short_bodies = false;
  int initialized = 0;
  int shut_down = 0;
  int prepared = 0;
  int heart_beats = 0;
  // Not owned: set by Initialize and cleared by Shutdown, which is why SendHeartBeat tests it
  // before sending.
  NetworkChannel* channel = nullptr;

  std::int32_t PacketHeaderLength() const override { return 4; }
  void Initialize(NetworkChannel& c) override {
    ++initialized;
    channel = &c;
  }
  void Shutdown() override {
    ++shut_down;
    channel = nullptr;
  }
  void PrepareForConnecting() override { ++prepared; }
  bool SendHeartBeat() override {
    // Counted before the send, so the counter shows how often the channel asked, even when the
    // send fails.
    ++heart_beats;
    TestPacket beat;
    beat.code = heart_beat_id;
    return channel != nullptr && channel->Send(beat);
  }
  bool Serialize(Packet& packet, engine::Bytes& destination) override {
    auto& p = dynamic_cast<TestPacket&>(packet);
    const engine::Bytes frame = Frame(p.code, p.body);
    // Appends rather than assigns, so bytes already in the destination stay in front of this
    // frame.
    destination.insert(destination.end(), frame.begin(), frame.end());
    return true;
  }
  std::unique_ptr<IPacketHeader> DeserializePacketHeader(ByteStream& source, std::any&) override {
    auto header = ReferencePool::Acquire<TestHeader>();
    header->length = GetInt(source.ReadSpan(4));
    return header;
  }
  std::unique_ptr<Packet> DeserializePacket(const IPacketHeader&, ByteStream& source,
                                            std::any& customErrorData) override {
    // Guards the four-byte read below. A 2-byte body returns null either way, and sets the custom
    // error to 2 only when report_short_bodies is on.
    if (source.Remaining() < 4) {
      if (report_short_bodies) customErrorData = source.Length();
      return nullptr;
    }
    auto packet = ReferencePool::Acquire<TestPacket>();
    packet->code = GetInt(source.ReadSpan(4));
    packet->body = source.ReadToEnd();
    return packet;
  }
};

struct Received {
  std::int32_t code;
  engine::Bytes body;
};

// Records every packet of id 1; `on_packet` runs after recording.
class RecordingHandler final : public IPacketHandler {
 public:
  std::vector<Received> packets;
  std::function<void(NetworkChannel&, const TestPacket&)> on_packet;

  std::int32_t Id() const override { return 1; }
  void Handle(NetworkChannel* sender, Packet& packet) override {
    const auto& p = dynamic_cast<const TestPacket&>(packet);
    // The code and body are copied, so the record does not depend on the packet living on after
    // this call.
    packets.push_back({p.code, p.body});
    if (on_packet) on_packet(*sender, p);
  }
};

struct EventRecord {
  enum Kind { Connected, Closed, MissHeartBeat, Error, CustomError } kind;
  // A plain pointer for comparing identity; the record does not keep the channel alive.
  NetworkChannel* channel = nullptr;
  std::int32_t miss_count = 0;
  NetworkErrorCode error_code = NetworkErrorCode::Unknown;
  std::string message;
  bool connected_then = false;  // the channel's state when the event was dispatched
};

inline tools::GameServerOptions EchoOptions() {
  tools::GameServerOptions options;
  // Must equal FrameHelper::heart_beat_id, the code that SendHeartBeat puts in its packet.
  options.heart_beat_id = 1;
  options.heart_beat_code = 1;
  options.raw_id = 999;
  return options;
}

class NetworkWorld {
 public:
  // Real time, not game time, so a wait also ends while the clock is frozen.
  static constexpr std::chrono::seconds kWait{10};

  NetworkWorld() {
    // Added before the Record calls, which look this component up to subscribe.
    world_.Add<EventComponent>();
    network_ = &world_.Add<NetworkComponent>();
    Record<NetworkConnectedEventArgs>(EventRecord::Connected);
    Record<NetworkClosedEventArgs>(EventRecord::Closed);
    Record<NetworkMissHeartBeatEventArgs>(EventRecord::MissHeartBeat);
    Record<NetworkErrorEventArgs>(EventRecord::Error);
    Record<NetworkCustomErrorEventArgs>(EventRecord::CustomError);
  }

  TestWorld& world() { return world_; }
  engine::Engine& engine() { return world_.engine(); }
  NetworkComponent& network() { return *network_; }
  std::vector<EventRecord>& events() { return events_; }

  struct Channel {
    std::shared_ptr<NetworkChannel> channel;
    std::shared_ptr<FrameHelper> helper;
    std::shared_ptr<RecordingHandler> handler;
  };
  Channel Create(const std::string& name) {
    Channel c{nullptr, std::make_shared<FrameHelper>(), std::make_shared<RecordingHandler>()};
    c.channel = network_->CreateNetworkChannel(name, ServiceType::Tcp, c.helper);
    c.channel->RegisterHandler(c.handler);
    return c;
  }

  // Runs frames until `done` holds or the wait runs out; every wait in these tests is bounded.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWait) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the first frame, so one that already holds runs no frame at
    // all.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world_.engine().RunFrame();
      // The network needs real time to progress even when game time stands still, so each frame
      // gives some up.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Frames whose game time does not move, so heartbeats wait while the network catches up.
  bool RunUntilFrozen(const std::function<bool()>& done) {
    SetStep(0);
    const bool ok = RunUntil(done);
    // Runs on a timeout too, since the result is kept first. It sets kStep, not whatever step was
    // in force before.
    SetStep(TestWorld::kStep);
    return ok;
  }
  void SetStep(double step) {
    dynamic_cast<engine::FixedStepClock&>(engine().clock()).set_step(step);
  }

  bool Connect(Channel& c, std::uint16_t port, const std::string& address = "127.0.0.1") {
    if (!c.channel->Connect(address, port)) return false;
    // An error event also ends the wait, so a refused connection need not use up the limit. True
    // therefore does not prove a connection; the caller checks which of the two happened.
    return RunUntil([&] { return c.channel->connected() || HasEvent(EventRecord::Error); });
  }

  int Count(EventRecord::Kind kind) const {
    int n = 0;
    for (const auto& e : events_) n += e.kind == kind ? 1 : 0;
    return n;
  }
  bool HasEvent(EventRecord::Kind kind) const { return Count(kind) > 0; }
  // Returns null when there is none. The pointer leads into events_, so a later event may
  // invalidate it.
  const EventRecord* First(EventRecord::Kind kind) const {
    for (const auto& e : events_) {
      if (e.kind == kind) return &e;
    }
    return nullptr;
  }

 private:
  template <class Args>
  void Record(EventRecord::Kind kind) {
    handlers_.emplace_back([this, kind](engine::Object*, GameEventArgs& a) {
      // The cast relies on each closure being subscribed under the EventId of the same Args type.
      auto& args = static_cast<Args&>(a);
      EventRecord record{kind, args.Channel.get()};
      // Sampled now because the channel may have changed state by the time a test looks. An event
      // without a channel records false.
      record.connected_then = args.Channel && args.Channel->connected();
      if constexpr (std::is_same_v<Args, NetworkMissHeartBeatEventArgs>) {
        record.miss_count = args.MissCount;
      }
      if constexpr (std::is_same_v<Args, NetworkErrorEventArgs>) {
        record.error_code = args.ErrorCode;
        record.message = args.ErrorMessage;
      }
      events_.push_back(record);
    });
    GetComponent<EventComponent>(world_.engine())->Subscribe(Args::EventId(), handlers_.back());
  }

  TestWorld world_;
  NetworkComponent* network_ = nullptr;
  std::vector<EventHandler> handlers_;
  std::vector<EventRecord> events_;
};

// A dev game server on an ephemeral loopback port for one test.
inline std::unique_ptr<tools::GameServer> StartServer(
    tools::GameServerOptions options = EchoOptions()) {
  auto server = std::make_unique<tools::GameServer>(std::move(options));
  server->Start();
  return server;
}

inline engine::Bytes Text(const std::string& text) {
  return engine::ToBytes(text);
}

}  // namespace hearth::framework::testing
