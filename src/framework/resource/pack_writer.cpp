/*
 * Collects named contents and lays them out as one pack: header, index records, then the data
 * blocks. Finish compresses everything first, because each index record needs the stored length
 * and offset of data that comes later. The map keeps names sorted, and records and data both
 * follow that order.
 */
#include "framework/resource/pack_writer.h"

#include <fmt/format.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "framework/resource/pack_file.h"

namespace hearth::framework {

namespace {
constexpr int kCompressionLevel = 6;

// Writes the lowest byte first, as PackLe32 reads it: 0x12345678 becomes 78 56 34 12.
void Put32(engine::Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put64(engine::Bytes& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Stored {
  PackFile::Method method;
  engine::Bytes bytes;
};

// Compressed when that saves bytes; already compressed media stay as they are.
Stored Compress(const engine::Bytes& content) {
  if (content.empty()) return {PackFile::Method::Stored, {}};
  // compressBound gives the worst-case size, so the buffer is large enough; length then becomes
  // the real size and the buffer is cut to it. A result of equal size is dropped in favour of the
  // plain bytes, which need no inflating.
  uLongf length = ::compressBound(static_cast<uLong>(content.size()));
  engine::Bytes packed(length);
  if (::compress2(packed.data(), &length, content.data(), static_cast<uLong>(content.size()),
                  kCompressionLevel) == Z_OK &&
      length < content.size()) {
    packed.resize(length);
    return {PackFile::Method::Zlib, std::move(packed)};
  }
  return {PackFile::Method::Stored, content};
}
}  // namespace

void PackWriter::Add(const std::string& name, engine::Bytes content) {
  // The index keeps the name length in two bytes, and ParseIndex refuses a length of zero.
  if (name.empty() || name.size() > 0xFFFF)
    throw std::invalid_argument(
        fmt::format("pack entry name is empty or longer than 65535 bytes: {}", name));
  if (content.size() > PackFile::kMaxEntryLength)
    throw std::invalid_argument(fmt::format("pack entry longer than the pack limit: {}", name));
  original_length_ += content.size();
  if (!contents_.emplace(name, std::move(content)).second)
    throw std::invalid_argument(fmt::format("pack entry added twice: {}", name));
}

engine::Bytes PackWriter::Finish() const {
  std::vector<Stored> stored;
  stored.reserve(contents_.size());
  std::size_t index_length = 0;
  for (const auto& [name, content] : contents_) {
    stored.push_back(Compress(content));
    // Must match the record written below byte for byte, since the data offsets are built on this
    // sum.
    index_length += 2 + name.size() + 1 + 8 + 8 + 8 + 4;
  }
  std::size_t total = PackFile::kHeaderLength + index_length;
  for (const Stored& s : stored) total += s.bytes.size();
  engine::Bytes out;
  out.reserve(total);
  for (char c : PackFile::kMagic) out.push_back(static_cast<std::uint8_t>(c));
  Put32(out, PackFile::kFormatVersion);
  Put32(out, static_cast<std::uint32_t>(contents_.size()));
  Put32(out, static_cast<std::uint32_t>(index_length));
  // The first data byte follows the index. With a single entry named a.txt the record takes 36
  // bytes, so its data starts at 16 + 36 = 52.
  std::uint64_t offset = PackFile::kHeaderLength + index_length;
  // i walks stored in step with the map; both have the same order because stored was filled from
  // the same iteration.
  std::size_t i = 0;
  for (const auto& [name, content] : contents_) {
    out.push_back(static_cast<std::uint8_t>(name.size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(name.size() >> 8));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(static_cast<std::uint8_t>(stored[i].method));
    Put64(out, offset);
    Put64(out, stored[i].bytes.size());
    Put64(out, content.size());
    // Taken over the original content, not the compressed bytes, because the reader checks after
    // inflating.
    Put32(out, static_cast<std::uint32_t>(
                   ::crc32(0L, content.data(), static_cast<uInt>(content.size()))));
    offset += stored[i].bytes.size();
    ++i;
  }
  // The blocks must follow in record order without gaps, or the offsets above would point at the
  // wrong data.
  for (const Stored& s : stored) out.insert(out.end(), s.bytes.begin(), s.bytes.end());
  return out;
}

}  // namespace hearth::framework
