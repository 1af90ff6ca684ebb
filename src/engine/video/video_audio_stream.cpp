/*
 * Keeps the ring in whole frames: head_ is the oldest stored frame, size_ the number stored, and
 * the write position is derived from the two. Write appends there and Read takes from head_, each
 * holding mutex_ for its whole copy. After MarkEnd further writes are ignored while stored frames
 * stay readable, until Reset reopens the stream.
 */
#include "engine/video/video_audio_stream.h"

#include <algorithm>

namespace hearth::engine {

// At least one frame is kept, so the modulo by capacity_ never divides by zero.
VideoAudioStream::VideoAudioStream(std::size_t capacity_frames)
    : ring_(std::max<std::size_t>(capacity_frames, 1) * kChannels),
      capacity_(std::max<std::size_t>(capacity_frames, 1)) {}

std::size_t VideoAudioStream::Read(std::int16_t* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  const std::size_t n = std::min(frames, size_);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = (head_ + i) % capacity_ * kChannels;
    for (int c = 0; c < kChannels; ++c) out[i * kChannels + c] = ring_[at + c];
  }
  head_ = (head_ + n) % capacity_;
  size_ -= n;
  return n;
}

bool VideoAudioStream::finished() const {
  std::lock_guard lock(mutex_);
  return ended_ && size_ == 0;
}

void VideoAudioStream::Write(const std::int16_t* samples, std::size_t frames) {
  std::lock_guard lock(mutex_);
  if (ended_) return;
  for (std::size_t i = 0; i < frames; ++i) {
    // With capacity 4, head_ 3 and size_ 4, head_ moves to 0 and the new frame lands in slot (0 +
    // 3) % 4 = 3, the one just given up.
    if (size_ == capacity_) {
      head_ = (head_ + 1) % capacity_;
      --size_;
      ++dropped_;
    }
    const std::size_t at = (head_ + size_) % capacity_ * kChannels;
    for (int c = 0; c < kChannels; ++c) ring_[at + c] = samples[i * kChannels + c];
    ++size_;
  }
}

void VideoAudioStream::MarkEnd() {
  std::lock_guard lock(mutex_);
  ended_ = true;
}

void VideoAudioStream::Reset() {
  std::lock_guard lock(mutex_);
  head_ = size_ = dropped_ = 0;
  ended_ = false;
}

std::size_t VideoAudioStream::available() const {
  std::lock_guard lock(mutex_);
  return size_;
}

std::size_t VideoAudioStream::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

}  // namespace hearth::engine
