#pragma once
// A texture decoded from PNG into 8-bit RGBA pixels, rows top to bottom.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/error.h"

namespace hearth::framework {

class TextureError : public Error {
 public:
  using Error::Error;
};

class Texture {
 public:
  // Decodes a non-interlaced PNG of 8-bit depth (grey, grey+alpha, RGB, RGBA or palette);
  // throws TextureError naming `source` and the cause for anything else or a damaged file.
  static Texture DecodePng(std::span<const std::uint8_t> png, const std::string& source);

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace hearth::framework
