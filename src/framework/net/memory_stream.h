#pragma once
// A growable byte buffer with a cursor, for scripts and code that build or read frames piece by
// piece: writes go at the cursor (overwriting, then growing), reads take from it. Owns its bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/bytes.h"

namespace hearth::framework {

class MemoryStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(engine::Bytes bytes) : bytes_(std::move(bytes)) {}

  std::size_t Length() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  // Past the end is allowed: a write there fills the gap with zero bytes.
  void SetPosition(std::size_t position) { position_ = position; }
  std::size_t Remaining() const {
    return position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  }

  void Write(std::span<const std::uint8_t> bytes);
  // Up to `count` bytes from the cursor (fewer at the end), advancing past them.
  engine::Bytes Read(std::size_t count);
  // The bytes from the cursor to the end, without copying or moving the cursor.
  std::span<const std::uint8_t> Unread() const;
  void Skip(std::size_t count) { position_ += count; }
  // A copy of every byte, whatever the cursor.
  const engine::Bytes& ToArray() const { return bytes_; }

 private:
  engine::Bytes bytes_;
  std::size_t position_ = 0;
};

}  // namespace hearth::framework
