#pragma once
// AudioClip: a sound decoded whole (WAV or Ogg Vorbis) and converted once to the mixer's format
// (engine::PcmStream's: 48 kHz interleaved stereo s16), with the facts of the data it came from.
// Immutable once made, so voices on the audio thread share it without locks.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/result.h"

namespace hearth::engine {

class AudioClip {
 public:
  // Longest sound decoded whole (longer ones belong to a stream): bounds what damaged or hostile
  // headers can make us allocate.
  static constexpr double kMaxSeconds = 600;

  // WAV (PCM 8/16/24/32-bit, float 32-bit, extensible) or Ogg Vorbis, told apart by signature.
  // The reason on failure names `name` and what is wrong with the data.
  static Result<std::shared_ptr<const AudioClip>> Decode(std::span<const std::uint8_t> bytes,
                                                         const std::string& name);
  // From interleaved s16 samples of `channels` channels at `frequency` Hz (tones made by code).
  static Result<std::shared_ptr<const AudioClip>> FromSamples(std::string name,
                                                              std::span<const std::int16_t> samples,
                                                              int channels, int frequency);

  const std::string& name() const { return name_; }
  // Of the source data.
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  std::int64_t samples() const { return samples_; }  // frames at the source frequency
  float length() const;                              // seconds

  // From interleaved float samples in [-1, 1] (what the decoders produce); not checked.
  static std::shared_ptr<const AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                    int channels, int frequency);

  // The mixer's form.
  const std::vector<std::int16_t>& pcm() const { return pcm_; }
  std::int64_t frames() const { return static_cast<std::int64_t>(pcm_.size() / 2); }

 private:
  std::string name_;
  int channels_ = 0;
  int frequency_ = 0;
  std::int64_t samples_ = 0;
  std::vector<std::int16_t> pcm_;
};

}  // namespace hearth::engine
