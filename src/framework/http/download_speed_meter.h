#pragma once
// The download speed over a sliding window: bytes are recorded with the time they arrived, and
// the speed is what arrived within the last window, per second. Times are passed in, so the
// meter can be driven by any clock.
#include <chrono>
#include <cstdint>
#include <deque>

namespace hearth::framework {

class DownloadSpeedMeter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit DownloadSpeedMeter(Clock::duration window = std::chrono::seconds(1)) : window_(window) {}

  void Record(std::uint64_t bytes, Clock::time_point now);
  // Bytes per second over the window that ends at `now`; 0 once nothing arrived within it.
  float BytesPerSecond(Clock::time_point now);
  Clock::duration window() const { return window_; }
  void set_window(Clock::duration window);
  void Reset();

 private:
  struct Sample {
    Clock::time_point at;
    std::uint64_t bytes;
  };
  void Forget(Clock::time_point now);

  Clock::duration window_;
  std::deque<Sample> samples_;
  std::uint64_t total_ = 0;  // bytes of the samples kept
};

}  // namespace hearth::framework
