#pragma once
// The PNG decoder the framework had before it moved to libspng (8-bit, non-interlaced images on
// zlib), kept as the images benchmark's baseline.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/error.h"

namespace hearth::bench {

class LegacyPngError : public Error {
 public:
  using Error::Error;
};

struct LegacyPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA
};

LegacyPng DecodeLegacyPng(std::span<const std::uint8_t> png, const std::string& source);

}  // namespace hearth::bench
