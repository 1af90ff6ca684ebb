#pragma once
// One decoding run of a video on a worker thread: opens the clip's bytes (through a memory reader)
// or the file or URL, decodes pictures into RGBA of the size asked and the first audio streams into
// the given sound tracks. Pictures wait in a small bounded queue: the worker sleeps while it holds
// kQueueFrames pictures or kQueueBytes of them, so a run's memory stays bounded whatever the
// clip claims. Destroying the run stops and joins
// the worker (also mid-open or mid-read: every FFmpeg call checks the stop flag).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/bytes.h"
#include "engine/video/video_audio_stream.h"

namespace hearth::engine {

struct VideoInput {
  std::string name;                    // names the clip or the URL in messages
  std::shared_ptr<const Bytes> bytes;  // a clip's bytes; null: read `url`
  std::string url;
};

struct VideoStreamInfo {
  int width = 0;
  int height = 0;
  double frame_rate = 0;
  std::int64_t frame_count = 0;  // from the container; 0 when it does not say
  double length = 0;             // seconds; 0 when the container does not say
  int audio_tracks = 0;          // audio streams in the file
};

struct VideoPicture {
  double time = 0;  // seconds from the clip's start
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class VideoDecoder {
 public:
  static constexpr std::size_t kQueueFrames = 4;
  static constexpr std::size_t kQueueBytes = 64u << 20;
  // Pictures larger than this on either side are refused as damaged or hostile.
  static constexpr int kMaxSide = 8192;

  // Starts the worker at once. `out_width`/`out_height` of 0 keep the clip's own size.
  VideoDecoder(VideoInput input, std::vector<std::shared_ptr<VideoAudioStream>> audio,
               int out_width, int out_height);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Blocks until the input is open and its first picture decoded (or it failed or ended).
  // False when it failed; error() says why.
  bool WaitReady();
  const VideoStreamInfo& info() const { return info_; }  // valid once WaitReady returned true

  enum class Next { Picture, End, Failed, Late };
  // Waits (up to `patience`) until a picture is queued or the run is over. With Picture, the
  // oldest queued picture is there for FrontTime and TakeFront.
  Next WaitFront(std::chrono::milliseconds patience);
  double FrontTime() const;
  // Removes the front picture and returns it.
  VideoPicture TakeFront();
  // The sum of the durations of the pictures decoded so far once the run has ended: the exact
  // length of the clip.
  double end_time() const;
  std::int64_t pictures_decoded() const;
  std::string error() const;

  // The size pictures are converted to from now on (the target texture changed).
  void SetOutputSize(int width, int height);

 private:
  void Run();
  bool Open();
  void DecodeAll();
  bool ShouldStop() const { return stop_.load(std::memory_order_relaxed); }
  void Finish(std::string error);

  struct State;  // FFmpeg's objects, touched only by the worker
  std::unique_ptr<State> av_;
  VideoInput input_;
  std::vector<std::shared_ptr<VideoAudioStream>> audio_;
  VideoStreamInfo info_;
  std::atomic<bool> stop_{false};
  std::atomic<int> out_width_;
  std::atomic<int> out_height_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;  // a picture, space, readiness or the end
  std::deque<VideoPicture> queue_;
  std::size_t queued_bytes_ = 0;
  bool ready_ = false;
  bool over_ = false;  // the worker has delivered everything it will
  std::string error_;
  std::int64_t decoded_ = 0;
  double end_time_ = 0;
  std::thread worker_;
};

}  // namespace hearth::engine
