#pragma once
// Sounds made by code for the audio tests: WAV files of a square tone in any PCM layout, and a
// stream that yields one constant sample value.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/pcm_stream.h"
#include "engine/bytes.h"

namespace hearth::testing {

// A WAV file of `seconds` of a square tone at `amplitude` (0..1).
inline engine::Bytes SquareWav(double seconds, int channels = 1, int frequency = 48000,
                               int bits = 16, double amplitude = 0.5) {
  const auto frames = static_cast<std::uint32_t>(seconds * frequency);
  const std::uint32_t width = static_cast<std::uint32_t>(bits / 8);
  const std::uint32_t data_length = frames * channels * width;
  engine::Bytes out;
  auto put = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  auto u32 = [&](std::uint32_t v) { put(&v, 4); };
  auto u16 = [&](std::uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  u32(36 + data_length);
  put("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(frequency));
  u32(static_cast<std::uint32_t>(frequency) * channels * width);
  u16(static_cast<std::uint16_t>(channels * width));
  u16(static_cast<std::uint16_t>(bits));
  put("data", 4);
  u32(data_length);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double v = ((i / 48) % 2 == 0 ? amplitude : -amplitude);
    for (int c = 0; c < channels; ++c) {
      if (bits == 8) {
        out.push_back(static_cast<std::uint8_t>(128 + v * 127));
      } else if (bits == 16) {
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
      } else if (bits == 24) {
        const auto s = static_cast<std::int32_t>(v * 8388607);
        put(&s, 3);
      } else {
        const auto s = static_cast<std::int32_t>(v * 2147483647.0);
        put(&s, 4);
      }
    }
  }
  return out;
}

// Yields `frames` frames of the sample `value`, then finishes.
class ConstantStream final : public engine::PcmStream {
 public:
  ConstantStream(std::int16_t value, std::size_t frames) : value_(value), left_(frames) {}
  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    const std::size_t n = std::min<std::size_t>(frames, left_.load());
    for (std::size_t i = 0; i < n * 2; ++i) out[i] = value_;
    left_ -= n;
    pulled_ += n;
    return n;
  }
  bool finished() const override { return left_.load() == 0; }
  std::size_t pulled() const { return pulled_.load(); }

 private:
  std::int16_t value_;
  std::atomic<std::size_t> left_;
  std::atomic<std::size_t> pulled_{0};
};

}  // namespace hearth::testing
