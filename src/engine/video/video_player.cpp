/*
 * Plays a video by taking pictures from a background decoder as game time reaches them. Play
 * prepares a decoding run when none is ready; Update then moves time_ on, shows the newest picture
 * that is due and fires the queued events. Starting or stopping a run raises run_, and each event
 * carries the number it was queued under, so events of an ended run are dropped unless they are
 * stamped again. The sound streams outlive the runs, so an audio source can keep holding one
 * across Stop and Play.
 */
#include "engine/video/video_player.h"

#include <chrono>
#include <exception>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/video/video_decoder.h"

namespace hearth::engine {

namespace {
// Slack when comparing game time with picture times: sums of float frame deltas fall short of
// the exact value (50 steps of 0.02f make 0.99999998 s).
constexpr double kVideoTimeSlack = 1e-4;
}  // namespace

VideoPlayer::VideoPlayer(SceneObject& owner) : Behaviour(owner) {}

VideoPlayer::~VideoPlayer() {
  StopDecoder();
}

void VideoPlayer::set_source(VideoSource source) {
  if (source == source_) return;
  if (prepared_) Stop();
  source_ = source;
  ForgetFacts();
}

// Stops and forgets only when the clip is the chosen source: a clip set while a URL plays leaves
// that video and its facts alone. set_url works the same way the other way round.
void VideoPlayer::set_clip(std::shared_ptr<VideoClip> clip) {
  if (clip == clip_) return;
  if (prepared_ && source_ == VideoSource::VideoClip) Stop();
  clip_ = std::move(clip);
  if (source_ == VideoSource::VideoClip) ForgetFacts();
}

void VideoPlayer::set_url(std::string url) {
  if (url == url_) return;
  if (prepared_ && source_ == VideoSource::Url) Stop();
  url_ = std::move(url);
  if (source_ == VideoSource::Url) ForgetFacts();
}

// Clearing length_exact_ lets the next StartDecoder take the new input's figures; left set, the
// old input's length would stay.
void VideoPlayer::ForgetFacts() {
  length_exact_ = false;
  frame_count_ = 0;
  length_ = 0;
}

void VideoPlayer::set_targetTexture(std::shared_ptr<RenderTexture> texture) {
  target_ = std::move(texture);
  if (decoder_) {
    decoder_->SetOutputSize(target_ ? target_->width() : 0, target_ ? target_->height() : 0);
  }
}

// Clamps to 0 through kMaxTracks: -3 becomes 0 and 12 becomes 8. A running decoder keeps the
// tracks it was started with.
void VideoPlayer::set_controlledAudioTrackCount(int count) {
  track_count_ = count < 0 ? 0 : (count > kMaxTracks ? kMaxTracks : count);
}

void VideoPlayer::SetTargetAudioSource(int track, Component* source) {
  if (track < 0 || track >= kMaxTracks) return;
  if (audio_targets_.size() <= static_cast<std::size_t>(track)) audio_targets_.resize(track + 1);
  audio_targets_[track] = Handle<Component>(source);
}

Component* VideoPlayer::GetTargetAudioSource(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= audio_targets_.size()) return nullptr;
  return audio_targets_[track].Get();
}

// Makes a stream on first request and keeps it. The vector grows to fit, so asking for track 2
// first leaves null slots at 0 and 1, which is why loops over streams_ test for null.
std::shared_ptr<PcmStream> VideoPlayer::GetAudioStream(int track) {
  if (track < 0 || track >= track_count_) return nullptr;
  if (streams_.size() <= static_cast<std::size_t>(track)) streams_.resize(track + 1);
  if (!streams_[track]) {
    streams_[track] = std::make_shared<VideoAudioStream>();
    if (!decoder_) streams_[track]->MarkEnd();  // nothing plays yet
  }
  return streams_[track];
}

std::uint64_t VideoPlayer::frameCount() const {
  return frame_count_;
}

double VideoPlayer::length() const {
  if (length_ > 0) return length_;
  // Without a stated length the frames give it: 50 frames at 25 per second make 2 s. A rate of 0
  // gives 0 instead of a division by zero.
  return frame_rate_ > 0 ? static_cast<double>(frame_count_) / frame_rate_ : 0;
}

std::string VideoPlayer::InputName() const {
  if (source_ == VideoSource::Url) return url_;
  return clip_ ? clip_->name() : std::string();
}

bool VideoPlayer::HasInput() const {
  return source_ == VideoSource::Url ? !url_.empty() : clip_ != nullptr;
}

void VideoPlayer::Queue(Pending what, std::string error) {
  pending_.push_back({what, run_, std::move(error)});
}

void VideoPlayer::Prepare() {
  if (prepared_) return;
  if (!StartDecoder(true)) return;
  time_ = 0;
  // Queued after StartDecoder, which raises run_; queued before it, the event would carry an old
  // number and be dropped.
  Queue(Pending::Prepared);
}

bool VideoPlayer::StartDecoder(bool fresh) {
  // The old worker is joined before its streams are handed to a new one.
  StopDecoder();
  if (!HasInput()) {
    Fail(source_ == VideoSource::Url ? "VideoPlayer: no URL to play"
                                     : "VideoPlayer: no clip to play");
    return false;
  }
  VideoInput input;
  input.name = InputName();
  if (source_ == VideoSource::VideoClip) {
    input.bytes = clip_->shared_bytes();
  } else {
    input.url = url_;
  }
  std::vector<std::shared_ptr<VideoAudioStream>> audio;
  if (audioOutputMode != VideoAudioOutputMode::None) {
    for (int t = 0; t < track_count_; ++t) {
      GetAudioStream(t);
      if (fresh) streams_[t]->Reset();  // a loop goes on in the same sound
      audio.push_back(streams_[t]);
    }
  }
  const bool to_texture = renderMode == VideoRenderMode::RenderTexture && target_;
  decoder_ = std::make_unique<VideoDecoder>(std::move(input), std::move(audio),
                                            to_texture ? target_->width() : 0,
                                            to_texture ? target_->height() : 0);
  if (!decoder_->WaitReady()) {
    Fail(decoder_->error());
    return false;
  }
  frame_ = -1;
  const VideoStreamInfo& info = decoder_->info();
  width_ = info.width;
  height_ = info.height;
  frame_rate_ = info.frame_rate;
  // Once a clip has played to its end, the measured figures win over those the input states, so a
  // loop does not bring the stated ones back.
  if (!length_exact_) {
    frame_count_ = static_cast<std::uint64_t>(info.frame_count);
    length_ = info.length;
  }
  prepared_ = true;
  return true;
}

void VideoPlayer::StopDecoder() {
  ++run_;
  decoder_.reset();  // stops and joins the worker
}

// StopDecoder comes before Queue, so the error carries the new run number and still fires, while
// events queued earlier go stale.
void VideoPlayer::Fail(const std::string& message) {
  StopDecoder();
  prepared_ = false;
  playing_ = false;
  for (const auto& stream : streams_) {
    if (stream) stream->MarkEnd();
  }
  engine().log().Error("{}", message);
  Queue(Pending::Error, message);
}

void VideoPlayer::Play() {
  if (!prepared_) {
    Prepare();
    if (!prepared_) return;
  }
  if (playing_) return;
  playing_ = true;
  // A negative frame_ means this run has shown nothing yet, so its clock must start at 0. After a
  // pause frame_ is 0 or more and time simply goes on.
  if (frame_ < 0) first_update_ = true;
  // Each sound track plays through the audio source it was given, resuming after a pause.
  for (int track = 0; track < track_count_; ++track) {
    auto* source = dynamic_cast<AudioSource*>(GetTargetAudioSource(track));
    if (source == nullptr) continue;
    if (source->isPaused()) {
      source->UnPause();
    } else if (!source->isPlaying()) {
      source->PlayStream(GetAudioStream(track));
    }
  }
  Queue(Pending::Started);
}

void VideoPlayer::Pause() {
  playing_ = false;
  for (int track = 0; track < track_count_; ++track) {
    if (auto* source = dynamic_cast<AudioSource*>(GetTargetAudioSource(track))) source->Pause();
  }
}

void VideoPlayer::Stop() {
  StopDecoder();
  pending_.clear();
  prepared_ = false;
  playing_ = false;
  first_update_ = false;
  time_ = 0;
  frame_ = -1;
  picture_.clear();
  if (target_) target_->Clear();
  for (int track = 0; track < track_count_; ++track) {
    if (auto* source = dynamic_cast<AudioSource*>(GetTargetAudioSource(track))) source->Stop();
  }
  for (const auto& stream : streams_) {
    if (!stream) continue;
    // Emptied and then marked as ended, but not replaced: an audio source may still hold the
    // stream, and the next fresh run fills the same object.
    stream->Reset();
    stream->MarkEnd();
  }
}

void VideoPlayer::Start() {
  // Without the input check, a player given nothing to play would report an error at start.
  if (playOnAwake && HasInput() && !playing_) Play();
}

void VideoPlayer::Update() {
  if (playing_ && decoder_) Advance();
  // Runs even when nothing plays, so the events of Prepare or of a failure still go out; those
  // queued by Advance fire in the same Update.
  FirePending();
}

void VideoPlayer::OnDestroy() {
  StopDecoder();
}

void VideoPlayer::Advance() {
  if (first_update_) {
    first_update_ = false;
  } else {
    time_ += engine().time().deltaTime();
  }
  const std::chrono::milliseconds patience(kPatienceMs);
  std::optional<VideoPicture> shown;
  for (;;) {
    const VideoDecoder::Next next = decoder_->WaitFront(patience);
    if (next == VideoDecoder::Next::Picture) {
      // Takes pictures until one lies in the future and keeps only the last. With pictures 0.04 s
      // apart and time_ going from 0 to 0.1, those at 0.04 and 0.08 are taken, only the second is
      // shown, and the one at 0.12 stays queued.
      if (decoder_->FrontTime() > time_ + kVideoTimeSlack) break;
      shown = decoder_->TakeFront();
      ++frame_;
      continue;
    }
    if (next == VideoDecoder::Next::Failed) {
      Fail(decoder_->error());
      return;
    }
    if (next == VideoDecoder::Next::Late) {
      Fail(fmt::format("VideoPlayer: the video {} gave no picture for {} s", InputName(),
                       kPatienceMs / 1000));
      return;
    }
    // The run is over: the clip's exact length is known now.
    const double end = decoder_->end_time();
    length_ = end;
    frame_count_ = static_cast<std::uint64_t>(decoder_->pictures_decoded());
    length_exact_ = true;
    // The last picture has been taken but its time on screen is not over, so the end is not
    // announced yet.
    if (time_ + kVideoTimeSlack < end) break;
    // Shown before the restart, so the old run's last picture is on screen even if the input fails
    // to open again.
    if (shown) Show(*shown);
    shown.reset();
    Queue(Pending::LoopPoint);
    if (!isLooping) {
      StopDecoder();
      prepared_ = false;
      playing_ = false;
      time_ = end;
      for (const auto& stream : streams_) {
        if (stream) stream->MarkEnd();
      }
      // The end belongs to this play: a Stop from its listener must not drop it.
      pending_.back().run = run_;
      return;
    }
    // Carries the overshoot into the next round: at 2.03 s in a clip of 2 s, the new run starts at
    // 0.03 s and the loop goes on to look for the picture due then.
    time_ -= end;
    const std::uint64_t run = run_;
    const bool restarted = StartDecoder(false);
    for (PendingEvent& event : pending_) {
      if (event.run == run) event.run = run_;  // the loop point survives the restart
    }
    if (!restarted) return;
  }
  if (shown) Show(*shown);
}

void VideoPlayer::Show(VideoPicture& picture) {
  // Kept before the texture checks, so currentPicture() works with no texture or in APIOnly mode.
  picture_ = std::move(picture.rgba);
  if (renderMode != VideoRenderMode::RenderTexture || !target_ || target_->released()) return;
  if (picture.width == target_->width() && picture.height == target_->height()) {
    target_->SetPixels(picture_);
    return;
  }
  // The pixels were moved out of picture above, so the scaler gets a new picture built from
  // picture_.
  Scale(VideoPicture{picture.time, picture.width, picture.height, picture_});
}

// The texture was resized after the picture was decoded: nearest-neighbour into its size.
void VideoPlayer::Scale(const VideoPicture& picture) {
  const int w = target_->width();
  const int h = target_->height();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Rounding down keeps the source row inside the picture: from 200 rows to 100, row 99 reads
    // row 198. The 64-bit product cannot overflow.
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * picture.height / h);
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>(static_cast<std::int64_t>(x) * picture.width / w);
      const std::size_t from = (static_cast<std::size_t>(sy) * picture.width + sx) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * w + x) * 4;
      for (int c = 0; c < 4; ++c) out[to + c] = picture.rgba[from + c];
    }
  }
  target_->SetPixels(std::move(out));
}

void VideoPlayer::FirePending() {
  if (pending_.empty()) return;
  // Listeners may call Play or Stop, which change pending_, so the loop runs over its own list.
  // What a listener queues waits for the next Update.
  std::vector<PendingEvent> events = std::move(pending_);
  pending_.clear();
  const Handle<VideoPlayer> self(this);
  for (const PendingEvent& event : events) {
    // An earlier listener may have destroyed the player; the handle tells before any member is
    // touched.
    if (self.IsNull()) return;
    // Checked for each event, because a listener that calls Stop also cancels the rest of this
    // batch.
    if (event.run != run_) continue;
    try {
      switch (event.what) {
        case Pending::Prepared:
          prepareCompleted.Fire(*this);
          break;
        case Pending::Started:
          started.Fire(*this);
          break;
        case Pending::LoopPoint:
          loopPointReached.Fire(*this);
          break;
        case Pending::Error:
          errorReceived.Fire(*this, event.error);
          break;
      }
    } catch (const std::exception& e) {
      engine().log().Error("VideoPlayer: a listener failed: {}", e.what());
    }
  }
}

void RegisterVideoTypes(ComponentFactory& factory) {
  factory.Register<VideoPlayer>("VideoPlayer")
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("waitForFirstFrame", &VideoPlayer::waitForFirstFrame)
      .Setter<std::string>("url", [](VideoPlayer& player, std::string url) {
        // Giving a URL also selects it as the source, so a template needs no separate entry for
        // that.
        player.set_url(std::move(url));
        player.set_source(VideoSource::Url);
      });
}

}  // namespace hearth::engine
