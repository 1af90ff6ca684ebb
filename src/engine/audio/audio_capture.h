#pragma once
// AudioCapture: the device's mixed output as it leaves the mixer, kept for the last few seconds
// so a test (or a tool) can check what was heard. Written by the audio thread, read anywhere.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

namespace hearth::engine {

class AudioCapture {
 public:
  static constexpr std::int64_t kKeptFrames = 4 * 48000;

  // Frames mixed since the device opened: a position to wait for and read from.
  std::int64_t frames() const;
  // Waits (at most `timeout`) until `total` frames have been mixed; false on timeout.
  bool WaitForFrames(std::int64_t total, std::chrono::milliseconds timeout) const;
  // Interleaved stereo frames [from, from + count), cut to what is still kept.
  std::vector<std::int16_t> Read(std::int64_t from, std::int64_t count) const;
  // The largest absolute sample of those frames (0 when silent).
  int Peak(std::int64_t from, std::int64_t count) const;

  // The audio thread's side.
  void Append(std::span<const std::int16_t> interleaved);

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable grown_;
  std::deque<std::int16_t> samples_;
  std::int64_t first_frame_ = 0;  // frame number of samples_.front()
  std::int64_t total_ = 0;
};

}  // namespace hearth::engine
