#pragma once
// Writes RGBA pixels (rows top to bottom) as a PNG file, for screenshots and image tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/result.h"

namespace hearth::render {

// PNG bytes of a width x height RGBA image (8 bits per channel).
Result<std::vector<std::uint8_t>> EncodePng(int width, int height,
                                            const std::vector<std::uint8_t>& rgba);
// Encodes and writes atomically to `path` (its folder is made when missing).
Result<> WritePng(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba);

}  // namespace hearth::render
