/*
 * Decodes PNG and JPEG bytes into 8-bit RGBA pixels and encodes raw pixels as PNG. Decode picks
 * the decoder from the leading bytes, not from a file name. Both decoders read the header, check
 * the image size and only then allocate the pixels, so a small file that claims a huge picture is
 * refused before the memory is taken. Library contexts sit in unique_ptrs, which free them when an
 * error is thrown. Decoder and encoder errors are raised as TextureError.
 */
#include "framework/resource/texture.h"

#include <spng.h>
#include <turbojpeg.h>

#include <array>
#include <cstring>
#include <memory>

namespace hearth::framework {

namespace {
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Chunks other than the image data (text, profiles) are small in real pictures; a damaged or
// hostile file must not make the decoder hold more.
constexpr std::size_t kPngChunkLimit = 1 << 20;
// The total for all stored chunks, 8 MiB, where the limit above is 1 MiB for a single one.
constexpr std::size_t kPngCacheLimit = 8 << 20;

struct SpngDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

// TurboJPEG hands out its handle as a plain void*, which unique_ptr cannot destroy without this.
struct TurboJpegDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpeg = std::unique_ptr<void, TurboJpegDeleter>;

// The sizes are 64-bit so that the product cannot wrap: 65536 x 65536 is 2^32, which would be 0 in
// 32 bits and pass the limit.
void CheckSize(std::uint64_t width, std::uint64_t height, const char* kind,
               const std::string& source) {
  if (width == 0 || height == 0) throw TextureError("{}: damaged {} (no image size)", source, kind);
  if (width * height > Texture::kMaxPixels) {
    throw TextureError("{}: {} image too large ({}x{})", source, kind, width, height);
  }
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  // The test reads `pixels_` because `rgba` has already been moved from. Four bytes per pixel are
  // required, so 2x3 needs exactly 24; widening before the multiplication keeps large sizes from
  // overflowing int.
  if (width <= 0 || height <= 0 ||
      pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw TextureError("texture of {}x{} given {} bytes of pixels", width, height, pixels_.size());
  }
}

bool Texture::IsPng(std::span<const std::uint8_t> bytes) {
  // The length comes first so that memcmp never reads past a short input; an empty span is simply
  // not a PNG.
  return bytes.size() >= kPngSignature.size() &&
         std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

bool Texture::IsJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Texture Texture::Decode(std::span<const std::uint8_t> bytes, const std::string& source) {
  // The two signatures differ in their first byte, so the order of these tests does not matter.
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, source);
  if (IsPng(bytes)) return DecodePng(bytes, source);
  throw TextureError("{}: not a PNG or JPEG file", source);
}

Texture Texture::DecodePng(std::span<const std::uint8_t> png, const std::string& source) {
  if (!IsPng(png)) throw TextureError("{}: not a PNG file", source);
  SpngContext ctx(spng_ctx_new(0));
  if (!ctx) throw TextureError("{}: out of memory for the PNG decoder", source);
  // A checksum mismatch is an error in critical and in ancillary chunks alike, so damage is
  // reported instead of skipped.
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  spng_set_chunk_limits(ctx.get(), kPngChunkLimit, kPngCacheLimit);
  // This always throws, so the code after each `fail(e)` runs only on success.
  auto fail = [&](int error) {
    throw TextureError("{}: damaged PNG ({})", source, spng_strerror(error));
  };
  // The decoder reads from the caller's bytes without copying them, so they must stay valid until
  // decoding ends.
  if (int e = spng_set_png_buffer(ctx.get(), png.data(), png.size()); e != 0) fail(e);
  spng_ihdr ihdr{};
  if (int e = spng_get_ihdr(ctx.get(), &ihdr); e != 0) fail(e);
  CheckSize(ihdr.width, ihdr.height, "PNG", source);
  std::size_t size = 0;
  // The size is for the output format, not the file's own: a 2x3 greyscale picture still needs 24
  // bytes.
  if (int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); e != 0) fail(e);
  Texture texture;
  texture.width_ = static_cast<int>(ihdr.width);
  texture.height_ = static_cast<int>(ihdr.height);
  texture.pixels_.resize(size);
  // SPNG_DECODE_TRNS turns a transparency chunk into alpha values; without it those pixels would
  // come out opaque.
  if (int e = spng_decode_image(ctx.get(), texture.pixels_.data(), size, SPNG_FMT_RGBA8,
                                SPNG_DECODE_TRNS);
      e != 0) {
    fail(e);
  }
  return texture;
}

Texture Texture::DecodeJpeg(std::span<const std::uint8_t> jpeg, const std::string& source) {
  if (!IsJpeg(jpeg)) throw TextureError("{}: not a JPEG file", source);
  TurboJpeg tj(tjInitDecompress());
  if (!tj) throw TextureError("{}: the JPEG decoder could not start", source);
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  auto* data = const_cast<unsigned char*>(jpeg.data());  // the 2.x API is not const-correct
  const auto length = static_cast<unsigned long>(jpeg.size());
  // This reads only the header, giving the size that the check and the allocation below depend on.
  if (tjDecompressHeader3(tj.get(), data, length, &width, &height, &subsampling, &colorspace) !=
      0) {
    throw TextureError("{}: damaged JPEG ({})", source, tjGetErrorStr2(tj.get()));
  }
  CheckSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), "JPEG", source);
  Texture texture;
  texture.width_ = width;
  texture.height_ = height;
  texture.pixels_.resize(static_cast<std::size_t>(width) * height * 4);
  // A pitch of 0 means rows packed without padding, width * 4 bytes each, which matches the
  // buffer. JPEG has no alpha, so TJPF_RGBA fills it with 255.
  if (tjDecompress2(tj.get(), data, length, texture.pixels_.data(), width, 0, height, TJPF_RGBA,
                    TJFLAG_ACCURATEDCT) != 0 &&
      tjGetErrorCode(tj.get()) == TJERR_FATAL) {
    // A warning (a truncated but usable file) still gives the picture it could decode.
    throw TextureError("{}: damaged JPEG ({})", source, tjGetErrorStr2(tj.get()));
  }
  return texture;
}

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> pixels,
                                    int channels) {
  // Rows must be packed without padding, as RGB or RGBA: a 2x2 picture with 3 channels takes
  // exactly 12 bytes.
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
      pixels.size() != static_cast<std::size_t>(width) * height * channels) {
    throw TextureError("PNG of {}x{} with {} channels given {} bytes", width, height, channels,
                       pixels.size());
  }
  SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) throw TextureError("out of memory for the PNG encoder");
  // This must be set before encoding, so that the encoder keeps its output in memory for
  // spng_get_png_buffer to hand over.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = channels == 4 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(ctx.get(), &ihdr);
  // SPNG_FMT_PNG says the pixels already have the layout described in the header, so nothing is
  // converted. SPNG_ENCODE_FINALIZE writes the closing chunk, without which the PNG would be
  // incomplete.
  if (int e = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG,
                                SPNG_ENCODE_FINALIZE);
      e != 0) {
    throw TextureError("PNG encoding failed ({})", spng_strerror(e));
  }
  std::size_t size = 0;
  int error = 0;
  // The buffer passes to the caller here, which is why it is copied into the vector and then
  // released with free, not delete.
  void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
  if (buffer == nullptr) throw TextureError("PNG encoding failed ({})", spng_strerror(error));
  std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(buffer),
                                static_cast<std::uint8_t*>(buffer) + size);
  std::free(buffer);
  return out;
}

}  // namespace hearth::framework
