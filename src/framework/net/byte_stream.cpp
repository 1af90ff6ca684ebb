/*
 * Reads forward through borrowed bytes: ReadSpan alone moves the cursor, and the other reads copy
 * what it returns.
 */
#include "framework/net/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace hearth::framework {

std::size_t ByteStream::Read(std::span<std::uint8_t> destination) {
  const std::span<const std::uint8_t> source = ReadSpan(destination.size());
  // memcpy must not be given null pointers even for zero bytes, so an empty read skips it.
  if (!source.empty()) std::memcpy(destination.data(), source.data(), source.size());
  return source.size();
}

std::span<const std::uint8_t> ByteStream::ReadSpan(std::size_t count) {
  // Clamping keeps the cursor within the stream: asking for 10 bytes with 4 left gives 4, then an
  // empty span.
  const std::size_t taken = std::min(count, Remaining());
  const std::span<const std::uint8_t> span = bytes_.subspan(position_, taken);
  position_ += taken;
  return span;
}

engine::Bytes ByteStream::ReadToEnd() {
  const std::span<const std::uint8_t> rest = ReadSpan(Remaining());
  return engine::Bytes(rest.begin(), rest.end());
}

}  // namespace hearth::framework
