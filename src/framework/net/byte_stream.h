#pragma once
// A read cursor over bytes someone else owns: what the channel hands its helper for one header
// or one packet body. It never owns or copies the bytes, so it is only valid during the call.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/bytes.h"

namespace hearth::framework {

class ByteStream {
 public:
  ByteStream() = default;
  explicit ByteStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Length() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }

  // Copies up to destination.size() bytes and advances; returns how many were copied.
  std::size_t Read(std::span<std::uint8_t> destination);
  // The next `count` bytes (fewer at the end) without copying, and advances past them.
  std::span<const std::uint8_t> ReadSpan(std::size_t count);
  // Everything from the cursor to the end, copied; the cursor ends at the end.
  engine::Bytes ReadToEnd();
  // The whole stream, whatever the cursor.
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace hearth::framework
