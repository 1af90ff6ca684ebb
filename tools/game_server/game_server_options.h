#pragma once
// What the dev game server does with each message: the code it answers with, the heartbeat it
// answers, the raw-bytes escape for byte-level tests, and the fault it injects.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hearth::tools {

enum class Fault {
  None,
  CloseMidFrame,   // sends half of the reply frame, then closes the connection
  HugeLength,      // sends a header announcing `huge_length` bytes, then the code, then nothing
  NegativeLength,  // sends a header announcing `negative_length` bytes, then the code, then nothing
  ShortLength,     // sends a frame announcing `short_length` (0 to 3) bytes before the reply
  ZeroFlood,       // sends zero-length frames until the connection closes, in place of the reply
  Drip,            // sends the reply one byte at a time, `drip_interval` apart
  Stall,           // never replies (keeps reading)
  StallMidFrame,   // sends half of the reply frame, then never sends again
  Http,            // sends an HTTP request in place of the reply
  TlsHello,        // sends a TLS ClientHello in place of the reply
  NeverRead,       // never reads from a connection (applies to connections made after it is set)
  IgnoreHeartBeat,  // does not answer heartbeats
};

std::string_view FaultName(Fault fault);
// The fault named ("none", "close-mid-frame", "huge-length", "negative-length", "short-length",
// "zero-flood", "drip", "stall", "stall-mid-frame", "http", "tls-hello", "never-read",
// "ignore-heartbeat"), or nothing.
std::optional<Fault> FaultFromName(std::string_view name);

struct GameServerOptions {
  // Loopback only: a server that injects faults has no business on a network.
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: an ephemeral port, chosen at Start
  // Message id -> code of the echo; an id not listed is echoed with itself as the code.
  std::map<std::int32_t, std::int32_t> code_map;
  std::int32_t heart_beat_id = 1;
  std::int32_t heart_beat_code = 1;  // the answer to a heartbeat, with an empty body
  // The body of a message with this id is sent back as it is, without a frame around it.
  std::optional<std::int32_t> raw_id;
  Fault fault = Fault::None;
  // The fault hits only the replies to this id; without it, every reply.
  std::optional<std::int32_t> fault_on;
  std::int32_t huge_length = 0x7FFFFFFF;
  std::int32_t negative_length = -1;
  std::int32_t short_length = 0;
  std::chrono::milliseconds drip_interval{1};
  // A client frame announcing more (or less than 4) closes that connection.
  std::int32_t max_frame_length = 16 * 1024 * 1024;
  bool record = false;   // keep every byte each connection sent, for tests
  bool verbose = false;  // print each message
};

// A --fault value: a fault name, or "short-length=N" with N from 0 to 3. Sets the fault (and the
// short length) in `options`; false, leaving them as they were, for anything else.
bool ParseFault(std::string_view text, GameServerOptions& options);

}  // namespace hearth::tools
