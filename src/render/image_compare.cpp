/*
 * Compares two images pixel by pixel, counting those beyond the tolerance and painting a
 * difference picture in the same pass. The verdict comes last, from the share of differing pixels.
 */
#include "render/image_compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace hearth::render {

ImageComparison CompareImages(const Image& expected, const Image& actual,
                              ImageTolerance tolerance) {
  ImageComparison out;
  // Checking both buffers against width x height x 4 keeps the loop's indexing in range; a 2 x 2
  // image needs 16 bytes.
  out.same_size =
      expected.width == actual.width && expected.height == actual.height &&
      expected.rgba.size() == actual.rgba.size() &&
      expected.rgba.size() == static_cast<std::size_t>(expected.width) * expected.height * 4;
  if (!out.same_size) return out;
  out.difference = {expected.width, expected.height,
                    std::vector<std::uint8_t>(expected.rgba.size())};
  for (std::size_t i = 0; i < expected.rgba.size(); i += 4) {
    int largest = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      // Widened to int, since the difference can be negative. Alpha counts like the colours.
      largest = std::max(largest, std::abs(int(expected.rgba[i + c]) - int(actual.rgba[i + c])));
    }
    out.largest_channel_difference = std::max(out.largest_channel_difference, largest);
    std::uint8_t* d = &out.difference.rgba[i];
    // Strictly greater: with a tolerance of 8, a difference of 8 passes and 9 counts.
    if (largest > tolerance.channel_tolerance) {
      ++out.differing_pixels;
      d[0] = 255, d[1] = 0, d[2] = 0, d[3] = 255;
    } else {
      for (std::size_t c = 0; c < 3; ++c)
        d[c] = static_cast<std::uint8_t>(expected.rgba[i + c] / 4);
      d[3] = 255;
    }
  }
  const double pixels = static_cast<double>(expected.width) * expected.height;
  // A 100 x 100 image at 0.005 may have 50 differing pixels, not 51.
  out.matches = static_cast<double>(out.differing_pixels) <= tolerance.pixel_share * pixels;
  return out;
}

std::string ImageComparison::Describe() const {
  if (!same_size) return "the images differ in size";
  return fmt::format("{} pixels differ (largest channel difference {})", differing_pixels,
                     largest_channel_difference);
}

}  // namespace hearth::render
