/*
 * Recognises an audio file by its leading bytes and, for WAV, reads its facts from the chunk
 * headers without decoding samples. Ogg and MP3 are tested first and return with the format alone.
 * For WAV the format chunk has to come before the data chunk, because the sample count is worked
 * out from both.
 */
#include "framework/resource/audio_clip.h"

#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

namespace hearth::framework {

namespace {

// Built byte by byte, so host byte order and alignment do not matter: 44 AC 00 00 (hex) gives
// 44100.
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool StartsWith(std::span<const std::uint8_t> bytes, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return bytes.size() >= n && std::memcmp(bytes.data(), tag, n) == 0;
}

bool IsMp3(std::span<const std::uint8_t> b) {
  // Without an ID3 tag, a frame starts with eleven set bits: FF, then a byte whose top three bits
  // are set, such as FB.
  return StartsWith(b, "ID3") || (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0);
}
}  // namespace

AudioClip AudioClip::Read(std::span<const std::uint8_t> bytes, const std::string& source) {
  AudioClip clip;
  if (StartsWith(bytes, "OggS")) {
    clip.format_ = "ogg";
    return clip;
  }
  if (IsMp3(bytes)) {
    clip.format_ = "mp3";
    return clip;
  }
  if (bytes.size() < 12 || !StartsWith(bytes, "RIFF") ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    throw std::runtime_error(fmt::format("{}: not a WAV, OGG or MP3 file", source));
  }
  clip.format_ = "wav";
  int bits = 0;
  std::size_t at = 12;
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t length = Le32(chunk + 4);
    if (length > bytes.size() - at - 8)
      throw std::runtime_error(fmt::format("{}: damaged WAV header", source));
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The last field read below ends at chunk offset 24, which is the 8-byte header plus 16.
      if (length < 16) throw std::runtime_error(fmt::format("{}: damaged WAV header", source));
      clip.channels_ = Le16(chunk + 10);
      clip.frequency_ = static_cast<int>(Le32(chunk + 12));
      bits = Le16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      const int frame = clip.channels_ * bits / 8;
      // Zero when no format chunk came before the data; rejecting it also prevents a division by
      // zero. With 2 channels of 16 bits a frame is 4 bytes, so 176400 data bytes are 44100
      // samples.
      if (frame <= 0) throw std::runtime_error(fmt::format("{}: damaged WAV header", source));
      clip.samples_ = length / frame;
      return clip;
    }
    at += 8 + length + (length & 1);
  }
  throw std::runtime_error(fmt::format("{}: damaged WAV header", source));
}

float AudioClip::length() const {
  return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f;
}

}  // namespace hearth::framework
