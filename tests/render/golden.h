/*
 * Compares a rendered frame with a stored PNG and reports the outcome as a gtest assertion result,
 * so callers wrap it in EXPECT_TRUE. The update switch is looked at first and skips the
 * comparison; otherwise the golden is decoded, compared within the tolerance, and pictures for
 * inspection are written on a mismatch.
 */
#pragma once
// Golden images: a rendered frame against tests/render/golden/<name>.png, within the tolerance of
// render/image_compare.h. A mismatch writes <name>.actual.png and <name>.diff.png into golden/
// under the test's working folder (the build folder); HEARTH_UPDATE_GOLDENS=1 writes the rendered
// frame as the new golden instead (look at it before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/render/graphics.h"
#include "framework/resource/texture.h"
#include "render/image_compare.h"
#include "render/png_file.h"

namespace hearth::testing {

// Points into the source tree, not the build folder, so updated goldens land beside the tests.
inline std::filesystem::path GoldenFolder() {
  return std::filesystem::path(HEARTH_SOURCE_DIR) / "tests" / "render" / "golden";
}

inline render::Image ReadPngImage(const std::filesystem::path& path) {
  auto bytes = engine::ReadFileBytes(path);
  // An unreadable file gives an empty image, which then goes into the comparison like any other.
  if (!bytes) return {};
  framework::Texture texture = framework::Texture::DecodePng(*bytes, path.string());
  return {texture.width(), texture.height(), texture.pixels()};
}

inline ::testing::AssertionResult MatchesGolden(const std::string& name,
                                                const engine::ScreenPixels& frame,
                                                render::ImageTolerance tolerance = {}) {
  const std::filesystem::path golden = GoldenFolder() / (name + ".png");
  // Just the first character counts: "1" and "10" both switch updating on, while "0" or an empty
  // value compares as usual.
  if (const char* update = std::getenv("HEARTH_UPDATE_GOLDENS"); update && *update == '1') {
    auto written = render::WritePng(golden.string(), frame.width, frame.height, frame.rgba);
    if (!written) return ::testing::AssertionFailure() << written.error();
    return ::testing::AssertionSuccess();
  }
  if (!std::filesystem::exists(golden)) {
    return ::testing::AssertionFailure()
           << "no golden " << golden << " (run with HEARTH_UPDATE_GOLDENS=1 to write it)";
  }
  const render::Image expected = ReadPngImage(golden);
  const render::Image actual{frame.width, frame.height, frame.rgba};
  const render::ImageComparison result = render::CompareImages(expected, actual, tolerance);
  if (result.matches) return ::testing::AssertionSuccess();
  const std::filesystem::path out = std::filesystem::current_path() / "golden";
  (void)render::WritePng((out / (name + ".actual.png")).string(), actual.width, actual.height,
                         actual.rgba);
  // The comparison may come without a difference picture, and then no diff file is written. Write
  // errors are ignored here so that the mismatch itself is what gets reported.
  if (!result.difference.rgba.empty()) {
    (void)render::WritePng((out / (name + ".diff.png")).string(), result.difference.width,
                           result.difference.height, result.difference.rgba);
  }
  return ::testing::AssertionFailure() << name << ": " << result.Describe() << "; see " << out;
}

}  // namespace hearth::testing
