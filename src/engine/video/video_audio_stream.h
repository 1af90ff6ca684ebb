#pragma once
// A video's sound track as the audio device pulls it: a fixed ring of 48 kHz stereo s16 frames
// filled by the decoder's thread. The ring never grows: when nobody drains it (no audio source
// plays it), the oldest frames give way, so a silent player never holds the decoder back.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/pcm_stream.h"

namespace hearth::engine {

class VideoAudioStream final : public PcmStream {
 public:
  // Two seconds of sound by default.
  explicit VideoAudioStream(std::size_t capacity_frames = 2 * kRate);

  std::size_t Read(std::int16_t* out, std::size_t frames) override;
  bool finished() const override;

  // Producer side (the decoder): appends interleaved frames, dropping the oldest when full.
  void Write(const std::int16_t* samples, std::size_t frames);
  // No more frames will come (the clip ended or the player stopped).
  void MarkEnd();
  // Empties the ring and opens it for a new run (Play after Stop).
  void Reset();
  // Frames waiting to be read, and frames dropped because the ring was full.
  std::size_t available() const;
  std::size_t dropped() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::int16_t> ring_;  // capacity * kChannels samples
  std::size_t capacity_;
  std::size_t head_ = 0;  // next frame to read
  std::size_t size_ = 0;  // frames stored
  std::size_t dropped_ = 0;
  bool ended_ = false;
};

}  // namespace hearth::engine
