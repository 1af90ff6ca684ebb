/*
 * Turns timed byte counts into a speed. Samples queue up oldest first beside a running total,
 * which Record and BytesPerSecond trim through Forget, so times must not run backwards.
 */
#include "framework/http/download_speed_meter.h"

namespace hearth::framework {

void DownloadSpeedMeter::Record(std::uint64_t bytes, Clock::time_point now) {
  if (bytes == 0) return;
  // Bytes of one frame share a sample, so a fast transfer does not grow the list.
  if (!samples_.empty() && samples_.back().at == now) {
    samples_.back().bytes += bytes;
  } else {
    samples_.push_back({now, bytes});
  }
  total_ += bytes;
  Forget(now);
}

float DownloadSpeedMeter::BytesPerSecond(Clock::time_point now) {
  Forget(now);
  const double seconds = std::chrono::duration<double>(window_).count();
  // Divides by the whole window even when samples cover less: 3000 bytes in a 2 s window give
  // 1500.
  return seconds > 0 ? static_cast<float>(static_cast<double>(total_) / seconds) : 0.0f;
}

void DownloadSpeedMeter::set_window(Clock::duration window) {
  if (window.count() > 0) window_ = window;
}

void DownloadSpeedMeter::Reset() {
  samples_.clear();
  total_ = 0;
}

void DownloadSpeedMeter::Forget(Clock::time_point now) {
  // A sample exactly one window old is dropped too.
  while (!samples_.empty() && samples_.front().at <= now - window_) {
    total_ -= samples_.front().bytes;
    samples_.pop_front();
  }
}

}  // namespace hearth::framework
