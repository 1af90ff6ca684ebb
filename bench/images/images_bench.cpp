// PNG decoding: libspng (the framework's decoder) against the hand-written zlib decoder it
// replaced, on the same pictures (8-bit RGBA and RGB, smooth and noisy, the sizes a game's UI
// atlases and screenshots have). Each is timed as the median of several runs; the line per
// picture prints both and whether libspng is at least as fast (target: ratio <= 1.0).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "framework/resource/texture.h"
#include "legacy_png.h"

namespace {

using hearth::framework::EncodePng;
using hearth::framework::Texture;
using Clock = std::chrono::steady_clock;

struct Picture {
  std::string name;
  std::vector<std::uint8_t> png;
};

std::vector<std::uint8_t> Pixels(int width, int height, int channels, bool noisy) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * channels];
      for (int c = 0; c < channels; ++c) {
        const int smooth = (x * (c + 1) + y * (3 - c)) & 0xff;
        p[c] = static_cast<std::uint8_t>(noisy ? (smooth + random() % 64) & 0xff : smooth);
      }
    }
  }
  return pixels;
}

template <class F>
double MedianMilliseconds(int runs, F&& decode) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    decode();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  std::vector<Picture> pictures;
  for (auto [w, h, channels, noisy] :
       {std::tuple{2048, 2048, 4, false}, std::tuple{2048, 2048, 4, true},
        std::tuple{1280, 720, 3, true}, std::tuple{256, 256, 4, true}}) {
    pictures.push_back({std::to_string(w) + "x" + std::to_string(h) +
                            (channels == 4 ? " RGBA" : " RGB") + (noisy ? " noisy" : " smooth"),
                        EncodePng(w, h, Pixels(w, h, channels, noisy), channels)});
  }
  std::printf("%-24s %12s %14s %8s\n", "picture", "libspng ms", "old decoder ms", "ratio");
  bool all_met = true;
  for (const Picture& picture : pictures) {
    const int runs = picture.png.size() > 1000000 ? 9 : 31;
    std::size_t sink = 0;
    const double spng = MedianMilliseconds(
        runs, [&] { sink += Texture::DecodePng(picture.png, picture.name).pixels().size(); });
    const double old = MedianMilliseconds(runs, [&] {
      sink += hearth::bench::DecodeLegacyPng(picture.png, picture.name).pixels.size();
    });
    const double ratio = spng / old;
    all_met = all_met && ratio <= 1.0;
    std::printf("%-24s %12.2f %14.2f %7.2fx  (target <= 1.00x: %s)%s\n", picture.name.c_str(), spng,
                old, ratio, ratio <= 1.0 ? "met" : "NOT met", sink == 0 ? " (no pixels?)" : "");
  }
  std::printf("PNG decoding, libspng against the old decoder: %s\n", all_met ? "met" : "NOT met");
  return 0;
}
