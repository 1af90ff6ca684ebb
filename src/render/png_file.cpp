/*
 * Wraps PNG encoding and file writing so that their failures come back as Result errors. WritePng
 * encodes before it touches the disk, so a failed encoding creates neither folder nor file.
 */
#include "render/png_file.h"

#include <filesystem>
#include <memory>

#include "engine/files.h"
#include "framework/resource/texture.h"

namespace hearth::render {

Result<std::vector<std::uint8_t>> EncodePng(int width, int height,
                                            const std::vector<std::uint8_t>& rgba) {
  try {
    return framework::EncodePng(width, height, rgba);
  } catch (const framework::TextureError& e) {
    return Fail("cannot encode a PNG: {}", e.what());
  }
}

Result<> WritePng(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  auto png = EncodePng(width, height, rgba);
  if (!png) return Fail("{}: {}", path, png.error());
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent to create. The ec overload reports errors without throwing, and
  // the outcome is left to the write below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  try {
    engine::WriteFileAtomic(path, std::string(png->begin(), png->end()));
  } catch (const std::exception& e) {
    return Fail("{}", e.what());
  }
  return Ok();
}

}  // namespace hearth::render
