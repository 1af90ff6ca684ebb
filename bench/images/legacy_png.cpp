/*
 * Turns a PNG held in memory into four bytes per pixel, in steps that each rely on the checks of
 * the one before. The chunk walk verifies framing and CRCs and gathers the header, palette and
 * compressed data. That data is then inflated to exactly the size the header implies, the row
 * filters are undone in place, and each pixel is widened to RGBA. Failed checks throw
 * LegacyPngError with the caller's source name in front, so no partial picture is returned.
 */
#include "legacy_png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace hearth::bench {

namespace {
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// 67,108,864 pixels, so 8192x8192 still passes. At four output bytes each, this bounds the result
// at 256 MiB.
constexpr std::uint64_t kMaxPixels = 1ull << 26;
// Deflate expands its input at most about 1032 times, so image data too short for the rows the
// header declares is refused before their buffer is allocated.
constexpr std::uint64_t kPngMaxInflateRatio = 1032;

std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int channels = 0;  // bytes per pixel in the data stream
  int color_type = 0;
};

struct Chunks {
  Header header;
  std::vector<std::uint8_t> data;     // concatenated IDAT
  std::vector<std::uint8_t> palette;  // RGB triples
  std::vector<std::uint8_t> palette_alpha;
};

// Zero marks a colour type the decoder doesn't know, which ReadHeader turns into an error. Type 3
// counts as one byte because its pixels are palette indices, not colours.
int ChannelsOf(int color_type) {
  switch (color_type) {
    case 0:
      return 1;
    case 2:
      return 3;
    case 3:
      return 1;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

Header ReadHeader(const std::uint8_t* p, std::uint32_t length, const std::string& source) {
  // Must come before the field reads below, which go up to p[12].
  if (length != 13) throw LegacyPngError("{}: damaged PNG chunk IHDR", source);
  Header h;
  h.width = Be32(p);
  h.height = Be32(p + 4);
  const int depth = p[8];
  h.color_type = p[9];
  h.channels = ChannelsOf(h.color_type);
  if (depth != 8 || h.channels == 0 || p[10] != 0 || p[11] != 0 || p[12] != 0) {
    throw LegacyPngError(
        "{}: unsupported PNG (only 8-bit, non-interlaced images): depth {}, colour type {}, "
        "interlace {}",
        source, depth, h.color_type, p[12]);
  }
  // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass the
  // limit. Rejecting zero sizes here means later steps have at least one row and one pixel.
  if (h.width == 0 || h.height == 0 ||
      static_cast<std::uint64_t>(h.width) * h.height > kMaxPixels) {
    throw LegacyPngError("{}: PNG image too large", source);
  }
  return h;
}

Chunks ReadChunks(std::span<const std::uint8_t> png, const std::string& source) {
  if (png.size() < kSignature.size() ||
      std::memcmp(png.data(), kSignature.data(), kSignature.size()) != 0) {
    throw LegacyPngError("{}: not a PNG file", source);
  }
  Chunks chunks;
  bool have_header = false;
  std::size_t at = kSignature.size();
  while (true) {
    // A chunk takes 12 bytes besides its data: length, type and CRC, four each. Since `at` never
    // passes the end, the subtraction can't wrap. Input that ends without IEND also stops here.
    if (png.size() - at < 12) throw LegacyPngError("{}: damaged PNG chunk (truncated)", source);
    const std::uint32_t length = Be32(png.data() + at);
    if (length > png.size() - at - 12)
      throw LegacyPngError("{}: damaged PNG chunk (length)", source);
    const std::uint8_t* type = png.data() + at + 4;
    const std::uint8_t* data = type + 4;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes
    // starting at `type`. Chunks of other types are checked too, then skipped.
    const auto crc = static_cast<std::uint32_t>(::crc32(0L, type, length + 4));
    if (crc != Be32(data + length)) throw LegacyPngError("{}: damaged PNG chunk {}", source, name);
    if (name == "IHDR") {
      chunks.header = ReadHeader(data, length, source);
      have_header = true;
    } else if (name == "PLTE") {
      chunks.palette.assign(data, data + length);
    } else if (name == "tRNS") {
      chunks.palette_alpha.assign(data, data + length);
    } else if (name == "IDAT") {
      // One zlib stream may be split across IDAT chunks at any byte, so the pieces are joined in
      // file order before inflating.
      chunks.data.insert(chunks.data.end(), data, data + length);
    } else if (name == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (!have_header) throw LegacyPngError("{}: damaged PNG chunk IHDR", source);
  return chunks;
}

std::vector<std::uint8_t> Inflate(const Chunks& c, std::size_t expected,
                                  const std::string& source) {
  // For example, a 100x100 RGBA image needs 401 * 100 = 40,100 bytes, so 38 compressed bytes (at
  // most 39,216) are refused and 39 (at most 40,248) go on.
  if (expected > c.data.size() * kPngMaxInflateRatio) {
    throw LegacyPngError("{}: PNG image data ({} bytes) is too short for a {}x{} image", source,
                         c.data.size(), c.header.width, c.header.height);
  }
  std::vector<std::uint8_t> raw(expected);
  uLongf length = static_cast<uLongf>(raw.size());
  // `length` goes in as the buffer's capacity and comes back as the bytes written. A stream that
  // is too long makes uncompress fail; one that is too short is caught by the comparison.
  if (::uncompress(raw.data(), &length, c.data.data(), static_cast<uLong>(c.data.size())) != Z_OK ||
      length != raw.size()) {
    throw LegacyPngError("{}: PNG image data is damaged", source);
  }
  return raw;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b, then c. With a=100,
// b=120, c=90 the estimate is 130, the distances are 30, 10 and 40, and the result is 120. The
// arithmetic stays in int because the estimate can leave the byte range.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the per-row filters in place; rows keep their leading filter byte.
void Unfilter(std::vector<std::uint8_t>& raw, const Header& h, const std::string& source) {
  const std::size_t stride = static_cast<std::size_t>(h.width) * h.channels;
  const auto bpp = static_cast<std::size_t>(h.channels);
  for (std::uint32_t y = 0; y < h.height; ++y) {
    std::uint8_t* row = raw.data() + y * (stride + 1);
    const std::uint8_t filter = row[0];
    std::uint8_t* cur = row + 1;
    // Stepping back stride + 1 bytes also crosses the current row's filter byte, landing on the
    // same column one row up.
    const std::uint8_t* up = y > 0 ? cur - (stride + 1) : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      // Left, up and upper-left must already be restored values, so rows run top to bottom and
      // bytes left to right. Neighbours outside the image count as 0.
      const int a = x >= bpp ? cur[x - bpp] : 0;
      const int b = up != nullptr ? up[x] : 0;
      const int c = (up != nullptr && x >= bpp) ? up[x - bpp] : 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          cur[x] = static_cast<std::uint8_t>(cur[x] + a);
          break;
        case 2:
          cur[x] = static_cast<std::uint8_t>(cur[x] + b);
          break;
        case 3:
          // The sum is halved as an int, so 200 and 100 average to 150 instead of wrapping first.
          cur[x] = static_cast<std::uint8_t>(cur[x] + (a + b) / 2);
          break;
        case 4:
          cur[x] = static_cast<std::uint8_t>(cur[x] + Paeth(a, b, c));
          break;
        default:
          throw LegacyPngError("{}: PNG image data is damaged", source);
      }
    }
  }
}

void ToRgba(const std::uint8_t* in, std::uint8_t* out, const Chunks& c, const std::string& source) {
  switch (c.header.color_type) {
    case 0:
      out[0] = out[1] = out[2] = in[0];
      out[3] = 255;
      break;
    case 2:
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 255;
      break;
    case 4:
      out[0] = out[1] = out[2] = in[0];
      out[3] = in[1];
      break;
    case 6:
      std::memcpy(out, in, 4);
      break;
    case 3: {
      const std::size_t i = in[0];
      // With a 6-byte palette, index 1 reads bytes 3 to 5 and passes, while index 2 would need
      // byte 8 and throws. A missing palette fails on the first pixel.
      if (3 * i + 2 >= c.palette.size())
        throw LegacyPngError("{}: PNG palette image without a palette", source);
      out[0] = c.palette[3 * i];
      out[1] = c.palette[3 * i + 1];
      out[2] = c.palette[3 * i + 2];
      // The alpha table may be shorter than the palette; entries beyond its end are opaque.
      out[3] = i < c.palette_alpha.size() ? c.palette_alpha[i] : 255;
      break;
    }
  }
}
}  // namespace

LegacyPng DecodeLegacyPng(std::span<const std::uint8_t> png, const std::string& source) {
  const Chunks chunks = ReadChunks(png, source);
  const Header& h = chunks.header;
  const std::size_t stride = static_cast<std::size_t>(h.width) * h.channels;
  // Each row carries one filter byte ahead of its pixels: a 2x3 RGB image inflates to (6 + 1) * 3
  // = 21 bytes.
  std::vector<std::uint8_t> raw = Inflate(chunks, (stride + 1) * h.height, source);
  Unfilter(raw, h, source);
  LegacyPng texture;
  texture.width = static_cast<int>(h.width);
  texture.height = static_cast<int>(h.height);
  texture.pixels.resize(static_cast<std::size_t>(h.width) * h.height * 4);
  for (std::uint32_t y = 0; y < h.height; ++y) {
    const std::uint8_t* row = raw.data() + y * (stride + 1) + 1;
    for (std::uint32_t x = 0; x < h.width; ++x) {
      ToRgba(row + static_cast<std::size_t>(x) * h.channels,
             texture.pixels.data() + (static_cast<std::size_t>(y) * h.width + x) * 4, chunks,
             source);
    }
  }
  return texture;
}

}  // namespace hearth::bench
