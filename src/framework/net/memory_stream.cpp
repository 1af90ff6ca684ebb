/*
 * Writes and reads through one shared cursor, so bytes just written can be read back only after
 * the cursor is moved back.
 */
#include "framework/net/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace hearth::framework {

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
  // Grows only by what passes the end: 4 bytes written at position 8 of a 10-byte buffer make it
  // 12 long.
  if (bytes_.size() < position_ + bytes.size()) bytes_.resize(position_ + bytes.size());
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
  position_ += bytes.size();
}

engine::Bytes MemoryStream::Read(std::size_t count) {
  const std::span<const std::uint8_t> unread = Unread();
  const std::size_t n = std::min(count, unread.size());
  engine::Bytes out(unread.begin(), unread.begin() + static_cast<std::ptrdiff_t>(n));
  position_ += n;
  return out;
}

std::span<const std::uint8_t> MemoryStream::Unread() const {
  // The cursor may stand past the end, where subspan would be undefined.
  if (position_ >= bytes_.size()) return {};
  return std::span<const std::uint8_t>(bytes_).subspan(position_);
}

}  // namespace hearth::framework
