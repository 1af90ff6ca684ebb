#pragma once
// An audio clip's facts: its format and, for WAV (PCM), channels, frequency and length in samples.
// The encoded bytes stay with the asset; playback is the sound manager's.
#include <cstdint>
#include <span>
#include <string>

namespace hearth::framework {

class AudioClip {
 public:
  // WAV headers are read (a damaged header throws std::runtime_error naming `source`); OGG and
  // MP3 are recognised by their signatures and keep zero facts.
  static AudioClip Read(std::span<const std::uint8_t> bytes, const std::string& source);

  const std::string& format() const { return format_; }  // "wav", "ogg", "mp3"
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  std::int64_t samples() const { return samples_; }
  float length() const;  // seconds, 0 when unknown

 private:
  std::string format_;
  int channels_ = 0;
  int frequency_ = 0;
  std::int64_t samples_ = 0;
};

}  // namespace hearth::framework
