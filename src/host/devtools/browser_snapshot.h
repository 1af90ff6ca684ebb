#pragma once
// The inspector's views of the running game as JSON texts, copied on the main thread at a safe
// point (the server thread only ever sends these texts): the scene tree with every component's
// fields, the toolkit tree, entities and UI forms by group, both timer wheels, network channels,
// the recent log, Lua memory and the frame profile.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/profiler.h"

namespace hearth::devtools {

struct LogLine {
  std::int64_t frame;
  int type;  // engine::LogType
  std::string message;
};

// What the inspector keeps from frame to frame: recent log lines, the network channels' recent
// traffic per frame and the last frames' profiles.
struct BrowserHistory {
  static constexpr std::size_t kLogLines = 200;
  static constexpr std::size_t kNetFrames = 120;
  static constexpr std::size_t kProfileFrames = 120;
  // Packets listed one by one per frame; a frame that moved more lists the first ones and counts
  // the rest.
  static constexpr std::size_t kPacketsPerFrame = 32;
  struct NetPacket {
    bool sent;
    std::int32_t id;
    std::uint32_t bytes;
  };
  struct NetSample {
    std::int64_t frame;
    std::uint64_t sent;
    std::uint64_t received;
    std::uint64_t sent_bytes;
    std::uint64_t received_bytes;
    std::size_t send_queue_bytes;
    std::vector<NetPacket> packets;
    std::uint64_t packets_not_listed;
  };
  struct ChannelTraffic {
    std::string name;
    std::uint64_t last_sent = 0;
    std::uint64_t last_received = 0;
    std::uint64_t last_sent_bytes = 0;
    std::uint64_t last_received_bytes = 0;
    std::deque<NetSample> frames;  // frames that moved packets or held queued bytes
  };
  std::deque<LogLine> log;
  std::vector<ChannelTraffic> channels;
  std::deque<engine::ProfileFrame> profiles;

  void AddLog(std::int64_t frame, int type, std::string message);
  void SampleNetwork(engine::Engine& engine, std::int64_t frame);
  void AddProfile(const engine::ProfileFrame& frame);
};

namespace inspector {
std::string Scene(engine::Engine& engine);
std::string UiTree(engine::Engine& engine);
// The last rendered frame as PNG bytes; empty without a renderer or before the first frame.
std::string FramePng(engine::Engine& engine);
std::string Entities(engine::Engine& engine);
std::string Forms(engine::Engine& engine);
std::string Timers(engine::Engine& engine);
std::string Network(const BrowserHistory& history);
std::string Log(const BrowserHistory& history);
std::string Lua(engine::Engine& engine);
std::string Profile(const BrowserHistory& history);
// Every view by its name (the endpoint /api/<name>), or an empty text for an unknown name.
std::string View(const std::string& name, engine::Engine& engine, const BrowserHistory& history);
}  // namespace inspector

}  // namespace hearth::devtools
