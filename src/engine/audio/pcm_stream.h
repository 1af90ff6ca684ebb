#pragma once
// A sound that is produced while it plays (a video's sound track) rather than loaded whole. The
// audio device pulls from its own thread, so Read must not block and must be safe against the
// producer writing from another thread.
#include <cstddef>
#include <cstdint>

namespace hearth::engine {

class PcmStream {
 public:
  // The format every stream delivers: the mixer's, interleaved signed 16-bit stereo.
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;

  virtual ~PcmStream() = default;
  // Writes up to `frames` frames (kChannels samples each) into `out`; returns how many it wrote.
  // Fewer than asked means the producer is behind (the rest is silence), not the end.
  virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
  // True once the producer has delivered its last frame and Read has handed it out.
  virtual bool finished() const = 0;
};

}  // namespace hearth::engine
