#pragma once
// Compares two RGBA images the way the golden-image tests do: a pixel differs when any channel is
// more than `channel_tolerance` apart; the images match when at most `pixel_share` of the pixels
// differ (software rasterisers round a little differently between versions, and edges move).
#include <cstdint>
#include <string>
#include <vector>

namespace hearth::render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom
};

struct ImageTolerance {
  int channel_tolerance = 8;   // of 255
  double pixel_share = 0.005;  // of all pixels
};

struct ImageComparison {
  bool same_size = false;
  std::int64_t differing_pixels = 0;
  int largest_channel_difference = 0;
  bool matches = false;
  // Differing pixels red over a dimmed copy of the expected image (empty when sizes differ).
  Image difference;
  std::string Describe() const;
};

ImageComparison CompareImages(const Image& expected, const Image& actual,
                              ImageTolerance tolerance = {});

}  // namespace hearth::render
