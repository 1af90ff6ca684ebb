#include "render/png_file.h"

#include <spng.h>

#include <filesystem>
#include <memory>

#include "engine/files.h"

namespace hearth::render {

Result<std::vector<std::uint8_t>> EncodePng(int width, int height,
                                            const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return Fail("cannot encode a PNG of {}x{} from {} bytes", width, height, rgba.size());
  }
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                          &spng_ctx_free);
  if (!ctx) return Fail("cannot make a PNG encoder");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx.get(), &header);
  const int status =
      spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (status != 0) return Fail("cannot encode a PNG: {}", spng_strerror(status));
  std::size_t size = 0;
  int error = 0;
  void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
  if (buffer == nullptr) return Fail("cannot encode a PNG: {}", spng_strerror(error));
  std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(buffer),
                                static_cast<std::uint8_t*>(buffer) + size);
  free(buffer);  // spng hands the buffer over, allocated with malloc
  return out;
}

Result<> WritePng(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  auto png = EncodePng(width, height, rgba);
  if (!png) return Fail("{}: {}", path, png.error());
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  try {
    engine::WriteFileAtomic(path, std::string(png->begin(), png->end()));
  } catch (const std::exception& e) {
    return Fail("{}", e.what());
  }
  return Ok();
}

}  // namespace hearth::render
