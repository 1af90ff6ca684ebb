/*
 * Demuxes, decodes and converts on the worker, and hands the results over through state guarded by
 * mutex_. Run calls Open, which builds FFmpeg's objects and fills info_, then DecodeAll, which
 * routes packets to the picture decoder or to a sound decoder. Pictures go through the scaler into
 * queue_, sound goes through a resampler into the given VideoAudioStream. Success and failure both
 * end in Finish, which wakes whoever waits. The consumer calls WaitReady first, then WaitFront
 * before FrontTime or TakeFront, and each picture taken makes room for the worker.
 */
#include "engine/video/video_decoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace hearth::engine {

namespace {
constexpr int kVideoIoBufferSize = 32 * 1024;
// A URL that answers nothing for this long fails instead of holding the worker.
constexpr std::int64_t kVideoNetworkTimeoutUs = 10'000'000;
// Used when the stream gives no positive rate. Picture times are computed by dividing by the rate,
// so it must not stay zero.
constexpr double kVideoDefaultFrameRate = 25.0;

std::string VideoAvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// The worker's helpers, named outside the anonymous namespace because State holds them.
namespace video_internal {
// The clip's bytes as FFmpeg's reader sees them.
struct VideoMemoryReader {
  // Borrowed: the decoder's input_ holds the shared pointer that keeps the bytes alive while the
  // worker reads.
  const Bytes* bytes = nullptr;
  std::int64_t at = 0;

  static int Read(void* opaque, std::uint8_t* out, int size) {
    auto* self = static_cast<VideoMemoryReader*>(opaque);
    const auto total = static_cast<std::int64_t>(self->bytes->size());
    // The last read is cut short: with 100000 bytes and at = 98304, a request for 32768 yields
    // 1696. The next one finds nothing left and reports the end as AVERROR_EOF, since FFmpeg does
    // not take 0 as the end of the input.
    const std::int64_t n = std::min<std::int64_t>(size, total - self->at);
    if (n <= 0) return AVERROR_EOF;
    std::memcpy(out, self->bytes->data() + self->at, static_cast<std::size_t>(n));
    self->at += n;
    return static_cast<int>(n);
  }
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<VideoMemoryReader*>(opaque);
    const auto total = static_cast<std::int64_t>(self->bytes->size());
    // A size query, not a move: FFmpeg wants the total length and the position must stay as it is.
    if (whence & AVSEEK_SIZE) return total;
    std::int64_t to = offset;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET:
        break;
      case SEEK_CUR:
        to = self->at + offset;
        break;
      case SEEK_END:
        to = total + offset;
        break;
      default:
        return AVERROR(EINVAL);
    }
    // A position equal to the total is allowed and makes the next Read report the end. A refused
    // seek leaves the position unchanged.
    if (to < 0 || to > total) return AVERROR(EINVAL);
    self->at = to;
    return to;
  }
};

// Plain handles with no destructor: Open frees them when a track's setup fails, and State frees
// them once the track is in its list.
struct VideoAudioTrack {
  int stream = -1;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  std::shared_ptr<VideoAudioStream> out;
  std::vector<std::int16_t> buffer;
};

}  // namespace video_internal

using video_internal::VideoAudioTrack;
using video_internal::VideoMemoryReader;

// Every handle starts out null and FFmpeg's free functions accept null, so the destructor works
// after an Open that gave up at any step.
struct VideoDecoder::State {
  VideoMemoryReader reader;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  int video_stream = -1;
  AVCodecContext* video = nullptr;
  SwsContext* scaler = nullptr;
  // The scaler's vector code stores whole blocks, past the end of a row and of the last row, so
  // it writes into padded rows here and the picture takes the tight ones.
  std::vector<std::uint8_t> scaled;
  std::vector<VideoAudioTrack> tracks;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  // Timestamp of the first stamped picture, subtracted from later ones so that clip time starts at
  // zero even when the file's stamps do not.
  std::int64_t first_pts = AV_NOPTS_VALUE;
  // Below zero so that a first picture at time 0 counts as later than the last one.
  double last_time = -1;

  ~State() {
    for (VideoAudioTrack& track : tracks) {
      swr_free(&track.resampler);
      avcodec_free_context(&track.codec);
    }
    sws_freeContext(scaler);
    avcodec_free_context(&video);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    // Closing the format leaves a caller-supplied reader alone, so it is freed here, after the
    // format that used it. The buffer is taken from io because FFmpeg may have replaced the one
    // Open allocated.
    if (io != nullptr) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

VideoDecoder::VideoDecoder(VideoInput input, std::vector<std::shared_ptr<VideoAudioStream>> audio,
                           int out_width, int out_height)
    : av_(std::make_unique<State>()),
      input_(std::move(input)),
      audio_(std::move(audio)),
      out_width_(out_width),
      out_height_(out_height) {
  // FFmpeg's own console lines repeat what our errors say; the player reports those.
  static std::once_flag quiet;
  // The log level is global to the process, so setting it once serves all decoders.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  // Started last, because the worker uses the other members right away.
  worker_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  stop_ = true;
  changed_.notify_all();
  // The worker uses the members through `this`, so it has to be gone before they are destroyed.
  if (worker_.joinable()) worker_.join();
}

bool VideoDecoder::WaitReady() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return ready_ || over_; });
  // An error that comes after the first picture also gives false here, although ready_ stays true
  // and pictures may still be queued.
  return error_.empty() && ready_;
}

VideoDecoder::Next VideoDecoder::WaitFront(std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  const bool settled = changed_.wait_for(lock, patience, [&] { return !queue_.empty() || over_; });
  // The queue is looked at before the end or an error, so pictures decoded ahead of a failure are
  // still delivered and Failed appears only once they are taken.
  if (!queue_.empty()) return Next::Picture;
  if (!settled) return Next::Late;
  return error_.empty() ? Next::End : Next::Failed;
}

// Needs a queued picture, as reported by WaitFront. The lock is released between the two calls, so
// only one thread may take pictures.
double VideoDecoder::FrontTime() const {
  std::lock_guard lock(mutex_);
  return queue_.front().time;
}

VideoPicture VideoDecoder::TakeFront() {
  VideoPicture picture;
  {
    std::lock_guard lock(mutex_);
    picture = std::move(queue_.front());
    queue_.pop_front();
    // The size is read from the moved-to picture; the entry in the queue has already given up its
    // pixels.
    queued_bytes_ -= picture.rgba.size();
  }
  // Wakes the worker if it sleeps on a full queue.
  changed_.notify_all();
  return picture;
}

double VideoDecoder::end_time() const {
  std::lock_guard lock(mutex_);
  return end_time_;
}

std::int64_t VideoDecoder::pictures_decoded() const {
  std::lock_guard lock(mutex_);
  return decoded_;
}

std::string VideoDecoder::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

// Read again for each conversion, so pictures already queued keep their old size and the consumer
// should go by the width and height each one carries.
void VideoDecoder::SetOutputSize(int width, int height) {
  out_width_ = width;
  out_height_ = height;
}

void VideoDecoder::Finish(std::string error) {
  {
    std::lock_guard lock(mutex_);
    // The first error wins, and an empty one means a normal end. It is stored under the same lock
    // as over_, so a waiter that sees the end also sees its reason.
    if (error_.empty()) error_ = std::move(error);
    over_ = true;
  }
  changed_.notify_all();
}

void VideoDecoder::Run() {
  // Open has already called Finish when it returns false, so waiters are released on this path
  // too.
  if (!Open()) return;
  DecodeAll();
}

bool VideoDecoder::Open() {
  State& s = *av_;
  s.format = avformat_alloc_context();
  if (s.format == nullptr) {
    Finish(fmt::format("cannot open the video {}: out of memory", input_.name));
    return false;
  }
  // FFmpeg polls this during blocking work and aborts on a nonzero result, which lets the
  // destructor interrupt a slow open or read.
  s.format->interrupt_callback.callback = [](void* opaque) -> int {
    return static_cast<VideoDecoder*>(opaque)->ShouldStop() ? 1 : 0;
  };
  s.format->interrupt_callback.opaque = this;
  AVDictionary* options = nullptr;
  std::string url = input_.url;
  if (input_.bytes) {
    s.reader.bytes = input_.bytes.get();
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kVideoIoBufferSize));
    s.io = avio_alloc_context(buffer, kVideoIoBufferSize, 0, &s.reader, &VideoMemoryReader::Read,
                              nullptr, &VideoMemoryReader::Seek);
    if (s.io == nullptr) av_free(buffer);
    s.format->pb = s.io;
    // Tells FFmpeg that the reader belongs to the caller, which is why State's destructor frees
    // it.
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    url.clear();
  } else {
    av_dict_set_int(&options, "rw_timeout", kVideoNetworkTimeoutUs, 0);
  }
  // On failure avformat_open_input frees the context it was given.
  int rc = avformat_open_input(&s.format, url.c_str(), nullptr, &options);
  // The open call leaves options it did not use in the dictionary, so it is freed on success and
  // on failure alike.
  av_dict_free(&options);
  if (rc < 0) {
    s.format = nullptr;
    Finish(fmt::format("cannot open the video {}: {}", input_.name, VideoAvError(rc)));
    return false;
  }
  // Reads ahead into the input to fill in stream parameters that the container's header may leave
  // out.
  if ((rc = avformat_find_stream_info(s.format, nullptr)) < 0) {
    Finish(
        fmt::format("cannot read the streams of the video {}: {}", input_.name, VideoAvError(rc)));
    return false;
  }
  s.video_stream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s.video_stream < 0) {
    Finish(fmt::format("the video {} has no picture stream", input_.name));
    return false;
  }
  AVStream* stream = s.format->streams[s.video_stream];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) {
    Finish(fmt::format("the video {} uses a codec this build cannot decode ({})", input_.name,
                       avcodec_get_name(stream->codecpar->codec_id)));
    return false;
  }
  s.video = avcodec_alloc_context3(codec);
  if (s.video == nullptr || avcodec_parameters_to_context(s.video, stream->codecpar) < 0 ||
      (rc = avcodec_open2(s.video, codec, nullptr)) < 0) {
    Finish(fmt::format("cannot open the decoder of the video {}", input_.name));
    return false;
  }
  // Checked before any picture buffer is sized from these numbers: 8192 on a side passes, 8193 is
  // refused.
  if (s.video->width <= 0 || s.video->height <= 0 || s.video->width > kMaxSide ||
      s.video->height > kMaxSide) {
    Finish(fmt::format("the video {} has an unusable picture size {}x{}", input_.name,
                       s.video->width, s.video->height));
    return false;
  }
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  // info_ is filled without the lock. The consumer may read it only after WaitReady, whose ready_
  // is set under the lock later on.
  info_.width = s.video->width;
  info_.height = s.video->height;
  info_.frame_rate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : kVideoDefaultFrameRate;
  info_.frame_count = stream->nb_frames > 0 ? stream->nb_frames : 0;
  // The stream's own duration counts in its time base and is preferred; the container's counts in
  // AV_TIME_BASE units, which are microseconds.
  if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE) {
    info_.length = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  } else if (s.format->duration > 0) {
    info_.length = static_cast<double>(s.format->duration) / AV_TIME_BASE;
  }
  // An estimate rounded to the nearest picture: 10 s at 29.97 gives 299.7 + 0.5, cut to 300.
  if (info_.frame_count == 0 && info_.length > 0) {
    info_.frame_count = static_cast<std::int64_t>(info_.length * info_.frame_rate + 0.5);
  }

  // The first audio streams feed the sound tracks, in file order.
  for (unsigned i = 0; i < s.format->nb_streams; ++i) {
    AVCodecParameters* par = s.format->streams[i]->codecpar;
    if (par->codec_type != AVMEDIA_TYPE_AUDIO) continue;
    // Counts all audio streams, also those without a place to go: a file with three and one entry
    // in audio_ reports 3 and decodes the first. A null entry skips its stream but keeps its
    // index.
    const int track = info_.audio_tracks++;
    if (track >= static_cast<int>(audio_.size()) || !audio_[track]) continue;
    const AVCodec* audio_codec = avcodec_find_decoder(par->codec_id);
    VideoAudioTrack t;
    t.stream = static_cast<int>(i);
    t.out = audio_[track];
    t.codec = audio_codec != nullptr ? avcodec_alloc_context3(audio_codec) : nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (t.codec == nullptr || avcodec_parameters_to_context(t.codec, par) < 0 ||
        avcodec_open2(t.codec, audio_codec, nullptr) < 0 ||
        swr_alloc_set_opts2(&t.resampler, &stereo, AV_SAMPLE_FMT_S16, PcmStream::kRate,
                            &t.codec->ch_layout, t.codec->sample_fmt, t.codec->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(t.resampler) < 0) {
      // This track is not in State's list yet, so its destructor would not free these.
      swr_free(&t.resampler);
      avcodec_free_context(&t.codec);
      Finish(fmt::format("cannot decode the sound of the video {}", input_.name));
      return false;
    }
    s.tracks.push_back(std::move(t));
  }
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();
  if (s.packet == nullptr || s.frame == nullptr) {
    Finish(fmt::format("cannot decode the video {}: out of memory", input_.name));
    return false;
  }
  return true;
}

namespace {
// Sends one packet (null: the end) and hands every frame it gives to `take`; false on a
// decoding error (a damaged packet).
template <class Take>
bool VideoDecodePacket(AVCodecContext* codec, const AVPacket* packet, AVFrame* frame, Take take) {
  int rc = avcodec_send_packet(codec, packet);
  // AVERROR_EOF only says that the decoder was already told to end; frames it still holds can be
  // received below.
  if (rc < 0 && rc != AVERROR_EOF) return false;
  for (;;) {
    rc = avcodec_receive_frame(codec, frame);
    // EAGAIN means the decoder wants another packet, EOF that it is fully drained. Receiving up to
    // this point leaves room for the next send.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return false;
    const bool kept = take(frame);
    av_frame_unref(frame);
    // A refused frame is not a decoding error, so the result stays true; the caller learns the
    // reason from `failure` or the stop flag.
    if (!kept) return true;
  }
}
}  // namespace

void VideoDecoder::DecodeAll() {
  State& s = *av_;
  const AVRational time_base = s.format->streams[s.video_stream]->time_base;
  std::string failure;

  // Converts and queues one picture; false when the run is stopping.
  const auto take_picture = [&](AVFrame* frame) {
    const int width = out_width_ > 0 ? out_width_.load() : info_.width;
    const int height = out_height_ > 0 ? out_height_.load() : info_.height;
    // Returns the same context while sizes and format stay equal and replaces it when one changes,
    // as after SetOutputSize or a change within the stream.
    s.scaler = sws_getCachedContext(s.scaler, frame->width, frame->height,
                                    static_cast<AVPixelFormat>(frame->format), width, height,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) {
      failure = fmt::format("cannot convert the pictures of the video {}", input_.name);
      return false;
    }
    VideoPicture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Rounds the row up to a multiple of 64 bytes: a width of 100 needs 400 bytes and gets 448.
    // The extra row and 64 bytes below take what is stored past the last row.
    const int stride = (width * 4 + 63) & ~63;
    s.scaled.resize(static_cast<std::size_t>(stride) * (height + 1) + 64);
    std::uint8_t* planes[4] = {s.scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(s.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    picture.rgba.resize(row * height);
    for (int y = 0; y < height; ++y) {
      std::memcpy(picture.rgba.data() + row * y,
                  s.scaled.data() + static_cast<std::size_t>(stride) * y, row);
    }
    const std::int64_t pts = frame->best_effort_timestamp;
    std::int64_t decoded;
    {
      std::lock_guard lock(mutex_);
      decoded = decoded_;
    }
    // Fallback for a picture without a stamp: its ordinal over the frame rate, so the eleventh at
    // 25 per second is placed at 10 / 25 = 0.4 s.
    double time = static_cast<double>(decoded) / info_.frame_rate;
    if (pts != AV_NOPTS_VALUE) {
      if (s.first_pts == AV_NOPTS_VALUE) s.first_pts = pts;
      // With a time base of 1/90000, a first stamp of 9000 and a current one of 12600, the picture
      // is at 3600 / 90000 = 0.04 s.
      time = static_cast<double>(pts - s.first_pts) * av_q2d(time_base);
    }
    // A picture never goes back in time (damaged stamps): it follows the last one.
    if (time <= s.last_time) time = s.last_time + 1.0 / info_.frame_rate;
    s.last_time = time;
    picture.time = time;
    std::unique_lock lock(mutex_);
    // An empty queue accepts a picture of any size; an 8192 by 8192 one takes 256 MiB and would
    // otherwise wait forever. The byte limit is tested before adding, so it can be passed by one
    // picture: at 3840 by 2160 two are still below 64 MiB, and a third goes in before the worker
    // sleeps.
    changed_.wait(lock, [&] {
      return queue_.empty() || (queue_.size() < kQueueFrames && queued_bytes_ < kQueueBytes) ||
             ShouldStop();
    });
    if (ShouldStop()) return false;
    queued_bytes_ += picture.rgba.size();
    queue_.push_back(std::move(picture));
    ++decoded_;
    // The last picture is taken to last one frame period, so the end lies that much after its
    // start.
    end_time_ = time + 1.0 / info_.frame_rate;
    ready_ = true;
    lock.unlock();
    changed_.notify_all();
    return true;
  };
  const auto take_sound = [&](VideoAudioTrack& track) {
    return [&](AVFrame* frame) {
      // An upper bound that includes samples the resampler still holds. 1024 samples at 44100 Hz
      // become about 1115 at 48000 Hz, so the input count would be too small for the buffer.
      const int capacity = swr_get_out_samples(track.resampler, frame->nb_samples);
      if (capacity <= 0) return true;
      track.buffer.resize(static_cast<std::size_t>(capacity) * PcmStream::kChannels);
      auto* out = reinterpret_cast<std::uint8_t*>(track.buffer.data());
      const int got =
          swr_convert(track.resampler, &out, capacity,
                      const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
      // Write drops old frames rather than wait, so undrained sound cannot stall the pictures
      // decoded on this same thread.
      if (got > 0) track.out->Write(track.buffer.data(), static_cast<std::size_t>(got));
      return true;
    };
  };

  bool ended = false;
  while (!ShouldStop() && failure.empty() && !ended) {
    const int rc = av_read_frame(s.format, s.packet);
    if (rc == AVERROR_EOF) {
      ended = true;
      break;
    }
    if (rc < 0) {
      // An interrupted read also returns an error; during a stop that is expected and must not be
      // reported as a failure.
      if (!ShouldStop())
        failure = fmt::format("cannot read the video {}: {}", input_.name, VideoAvError(rc));
      break;
    }
    if (s.packet->stream_index == s.video_stream) {
      // A conversion failure has set `failure` from inside take_picture, and its more exact
      // message is kept.
      if (!VideoDecodePacket(s.video, s.packet, s.frame, take_picture) && failure.empty()) {
        failure = fmt::format("the video {} is damaged (a picture cannot be decoded)", input_.name);
      }
    } else {
      for (VideoAudioTrack& track : s.tracks) {
        if (track.stream != s.packet->stream_index) continue;
        if (!VideoDecodePacket(track.codec, s.packet, s.frame, take_sound(track)) &&
            failure.empty()) {
          failure =
              fmt::format("the video {} is damaged (its sound cannot be decoded)", input_.name);
        }
      }
    }
    // Each successful read hands over a reference to the packet's data, which is released even
    // when no decoder wanted the stream.
    av_packet_unref(s.packet);
  }
  if (ended && failure.empty() && !ShouldStop()) {
    // Drain the decoders: the last pictures and sound sit in them.
    VideoDecodePacket(s.video, nullptr, s.frame, take_picture);
    // The order matters: the decoder's last frames go through the resampler first, and only then
    // is the resampler emptied.
    for (VideoAudioTrack& track : s.tracks) {
      VideoDecodePacket(track.codec, nullptr, s.frame, take_sound(track));
      auto& buffer = track.buffer;
      buffer.resize(4096 * PcmStream::kChannels);
      auto* out = reinterpret_cast<std::uint8_t*>(buffer.data());
      // Null input asks for the samples held back by the rate conversion, here up to 4096 frames,
      // about 85 ms at 48 kHz.
      const int got = swr_convert(track.resampler, &out, 4096, nullptr, 0);
      if (got > 0) track.out->Write(buffer.data(), static_cast<std::size_t>(got));
    }
    // The lock ends with this block, before Finish takes the same mutex, which is not recursive.
    std::lock_guard lock(mutex_);
    if (decoded_ == 0 && failure.empty()) {
      failure = fmt::format("the video {} holds no picture", input_.name);
    }
  }
  // Also reached when the run was stopped; `failure` is then normally empty and the run counts as
  // ended, not failed.
  Finish(failure);
}

}  // namespace hearth::engine
