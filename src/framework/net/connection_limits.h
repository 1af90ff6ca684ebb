#pragma once
// The limits and socket options of a network channel's connections: what a peer may make us
// allocate or wait for, and how long a connection attempt may take.
#include <cstddef>
#include <cstdint>

namespace hearth::framework {

struct ConnectionLimits {
  // Bounds of the length a header announces; outside them is a framing error, found before
  // anything is allocated for the body. A helper raises the minimum to the shortest frame of its
  // layout in PrepareForConnecting (the game's helper to 4, its code).
  std::int32_t min_packet_length = 0;
  std::int32_t max_packet_length = 16 * 1024 * 1024;
  double connect_timeout = 10;  // seconds
  double frame_deadline = 30;   // seconds from a frame's first byte to its last
  // Bytes queued for a peer that does not read; more is a network error.
  std::size_t max_send_queue_bytes = 16 * 1024 * 1024;
  // Received bytes waiting for the main thread, each event counted with what it costs besides
  // its frame (about a hundred bytes); above it, reading pauses until the next frame.
  std::size_t max_receive_queue_bytes = 16 * 1024 * 1024;
  std::int32_t receive_buffer_size = 0;  // socket options; 0 leaves the system's
  std::int32_t send_buffer_size = 0;
};

}  // namespace hearth::framework
