/*
 * Keeps a sliding window of the latest interleaved stereo samples, addressed by absolute frame
 * number. Append adds at the back, drops from the front and wakes WaitForFrames; Read copies a
 * range out, and Peak scans such a copy. One mutex guards the samples and both counters.
 */
#include "engine/audio/audio_capture.h"

#include <algorithm>
#include <cstdlib>

namespace hearth::engine {

std::int64_t AudioCapture::frames() const {
  std::lock_guard lock(mutex_);
  return total_;
}

bool AudioCapture::WaitForFrames(std::int64_t total, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return grown_.wait_for(lock, timeout, [&] { return total_ >= total; });
}

std::vector<std::int16_t> AudioCapture::Read(std::int64_t from, std::int64_t count) const {
  std::lock_guard lock(mutex_);
  // After 200000 frames first_frame_ is 8000, so Read(7000, 2000) yields only frames 8000 to 8999:
  // 2000 samples from offset 0.
  const std::int64_t begin = std::max(from, first_frame_);
  const std::int64_t end = std::min(from + count, total_);
  if (end <= begin) return {};
  const auto offset = static_cast<std::size_t>((begin - first_frame_) * 2);
  const auto length = static_cast<std::size_t>((end - begin) * 2);
  return {samples_.begin() + static_cast<std::ptrdiff_t>(offset),
          samples_.begin() + static_cast<std::ptrdiff_t>(offset + length)};
}

int AudioCapture::Peak(std::int64_t from, std::int64_t count) const {
  int peak = 0;
  // Widened to int first, since the absolute value of -32768 does not fit 16 bits.
  for (const std::int16_t s : Read(from, count)) peak = std::max(peak, std::abs(int{s}));
  return peak;
}

void AudioCapture::Append(std::span<const std::int16_t> interleaved) {
  {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), interleaved.begin(), interleaved.end());
    total_ += static_cast<std::int64_t>(interleaved.size() / 2);
    const auto kept = static_cast<std::size_t>(kKeptFrames * 2);
    if (samples_.size() > kept) {
      const std::size_t drop = samples_.size() - kept;
      samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(drop));
      first_frame_ += static_cast<std::int64_t>(drop / 2);
    }
  }
  grown_.notify_all();
}

}  // namespace hearth::engine
