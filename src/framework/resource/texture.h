#pragma once
// A texture decoded from PNG (libspng) or JPEG (libturbojpeg) into 8-bit RGBA pixels, rows top
// to bottom, and the PNG encoder screenshots and shared pictures are written with.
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
  // Images above this many pixels are refused before their pixels are allocated.
  static constexpr std::uint64_t kMaxPixels = 1ull << 26;

  Texture() = default;
  // width * height * 4 bytes of RGBA; throws TextureError when the sizes disagree.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);

  // Any PNG (every bit depth, colour type and interlacing); throws TextureError naming `source`
  // and the cause for anything else, a damaged file or an image above kMaxPixels.
  static Texture DecodePng(std::span<const std::uint8_t> png, const std::string& source);
  // A baseline or progressive JPEG, likewise.
  static Texture DecodeJpeg(std::span<const std::uint8_t> jpeg, const std::string& source);
  // PNG or JPEG by the file's signature (web images come either way).
  static Texture Decode(std::span<const std::uint8_t> bytes, const std::string& source);
  static bool IsPng(std::span<const std::uint8_t> bytes);
  static bool IsJpeg(std::span<const std::uint8_t> bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// PNG bytes of RGBA (4 channels) or RGB (3 channels) pixels, rows top to bottom; throws
// TextureError when the buffer does not hold width * height * channels bytes.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> pixels,
                                    int channels = 4);
inline std::vector<std::uint8_t> EncodePng(const Texture& texture) {
  return EncodePng(texture.width(), texture.height(), texture.pixels());
}

}  // namespace hearth::framework
