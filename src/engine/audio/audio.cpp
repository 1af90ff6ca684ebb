/*
 * Plays sounds as voices, either through SDL_mixer or, without a device, by moving their positions
 * on in time so that they still end. Play finds room for a voice, builds its feed and, with a
 * device open, leases a channel that loops a silent chunk; AudioFeedEffect overwrites that chunk
 * on the audio thread. Tick runs once a frame and releases the voices that have ended. Both
 * threads use a voice's feed, so its changing fields are guarded by its mutex, which must not be
 * held during a mixer call.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace hearth::engine {

namespace audio_detail {

constexpr int kAudioChunkFrames = 1024;

// What the audio thread reads for one voice: written by the main thread under `mutex`, which
// the main thread never holds while it calls into SDL_mixer (the audio thread takes the mixer's
// lock first).
struct AudioFeed {
  // Play leaves the stream null when there is a clip. Neither pointer changes once the voice has
  // started, so both can be tested without the lock.
  std::shared_ptr<const AudioClip> clip;
  std::shared_ptr<PcmStream> stream;
  std::mutex mutex;
  double position = 0;  // frames at 48 kHz into the clip, or pulled from the stream
  double step = 1;
  bool loop = false;
  bool ended = false;
};

// The voice's samples replace the silent chunk its channel plays; SDL_mixer applies the
// channel's volume and fades after this.
void AudioFeedEffect(int, void* stream, int length, void* data) {
  auto& feed = *static_cast<AudioFeed*>(data);
  auto* out = static_cast<std::int16_t*>(stream);
  // The length is in bytes and a stereo frame of 16-bit samples takes 4, so 4096 bytes are 1024
  // frames.
  const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
  std::lock_guard lock(feed.mutex);
  if (feed.ended) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    return;
  }
  if (feed.stream) {
    const std::size_t got = std::min(feed.stream->Read(out, frames), frames);
    std::fill(out + got * 2, out + frames * 2, std::int16_t{0});
    feed.position += static_cast<double>(got);
    // A short read alone is just a gap: silence fills it, and the voice ends only once the stream
    // is finished.
    if (got < frames && feed.stream->finished()) feed.ended = true;
    return;
  }
  const std::vector<std::int16_t>& pcm = feed.clip->pcm();
  const auto total = static_cast<double>(feed.clip->frames());
  for (std::size_t i = 0; i < frames; ++i) {
    if (feed.position >= total) {
      if (!feed.loop || total <= 0) {
        std::fill(out + i * 2, out + frames * 2, std::int16_t{0});
        feed.ended = true;
        return;
      }
      // Keeps the overshoot, so that loops stay in time: in a clip of 100 frames, position 100.5
      // wraps to 0.5.
      feed.position = std::fmod(feed.position, total);
    }
    const auto a = static_cast<std::size_t>(feed.position);
    if (feed.step == 1.0) {
      out[i * 2] = pcm[a * 2];
      out[i * 2 + 1] = pcm[a * 2 + 1];
    } else {
      // The neighbour of the last frame is frame 0 when looping, for a smooth join, and otherwise
      // the last frame itself, which avoids reading past the end.
      const std::size_t b = a + 1 < pcm.size() / 2 ? a + 1 : (feed.loop ? 0 : a);
      const double t = feed.position - static_cast<double>(a);
      for (int c = 0; c < 2; ++c) {
        // At position 10.25, between samples 100 and 200, this gives 125.
        const double v = pcm[a * 2 + c] + (pcm[b * 2 + c] - pcm[a * 2 + c]) * t;
        out[i * 2 + c] = static_cast<std::int16_t>(std::lround(v));
      }
    }
    feed.position += feed.step;
  }
}

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64; NaN and infinities are silent.
int AudioMixVolume(float volume) {
  if (!std::isfinite(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The lower bound above zero keeps a voice moving forward, so a clip that does not loop reaches
// its end.
float AudioClampPitch(float pitch) {
  return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.0f) : 1.0f;
}

}  // namespace audio_detail

using namespace audio_detail;

struct Audio::Voice {
  VoiceId id = 0;
  // A higher number is less important and is given up first.
  int priority = 128;
  std::uint64_t order = 0;
  float volume = 1;
  bool paused = false;
  bool stopping = false;     // fading out
  double fade_out_left = 0;  // muted: seconds until a fade-out ends
  int channel = -1;          // SDL_mixer channel while on the device
  std::shared_ptr<AudioFeed> feed;
};

// The process's SDL_mixer device, shared by every Audio that is open; channels are leased.
class Audio::Device {
 public:
  // One device exists while someone holds it, and it closes with the last holder. The driver
  // matters only to the call that opens it; later callers get the open one.
  static std::shared_ptr<Device> Acquire(const std::string& driver, std::string& why) {
    static std::mutex mutex;
    static std::weak_ptr<Device> current;
    std::lock_guard lock(mutex);
    if (auto device = current.lock()) return device;
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      return nullptr;
    }
    // With no changes allowed, SDL converts for the hardware itself, so the effect can count on
    // the sample format asked for here.
    if (Mix_OpenAudioDevice(PcmStream::kRate, AUDIO_S16SYS, PcmStream::kChannels, kAudioChunkFrames,
                            nullptr, 0) != 0) {
      why = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    auto device = std::shared_ptr<Device>(new Device());
    current = device;
    return device;
  }

  ~Device() {
    // The channels and the post-mix hook stop before the members go, since the audio thread reads
    // the silent chunk and writes the capture.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Lease() {
    for (std::size_t i = 0; i < leased_.size(); ++i) {
      if (!leased_[i]) {
        leased_[i] = true;
        return static_cast<int>(i);
      }
    }
    // With 8 channels all taken, the pool grows to 24 and the repeated call returns channel 8.
    leased_.resize(leased_.size() + 16, false);
    Mix_AllocateChannels(static_cast<int>(leased_.size()));
    return Lease();
  }
  void Return(int channel) { leased_[static_cast<std::size_t>(channel)] = false; }
  Mix_Chunk* silence() { return &silence_chunk_; }
  AudioCapture& capture() { return capture_; }

 private:
  Device() : silence_(static_cast<std::size_t>(kAudioChunkFrames) * PcmStream::kChannels, 0) {
    // The buffer belongs to silence_, so the mixer must not free it.
    silence_chunk_.allocated = 0;
    silence_chunk_.abuf = reinterpret_cast<Uint8*>(silence_.data());
    silence_chunk_.alen = static_cast<Uint32>(silence_.size() * sizeof(std::int16_t));
    silence_chunk_.volume = MIX_MAX_VOLUME;
    leased_.assign(static_cast<std::size_t>(Mix_AllocateChannels(-1)), false);
    Mix_SetPostMix(
        [](void* data, Uint8* stream, int length) {
          static_cast<AudioCapture*>(data)->Append(
              {reinterpret_cast<const std::int16_t*>(stream),
               static_cast<std::size_t>(length) / sizeof(std::int16_t)});
        },
        &capture_);
  }

  std::vector<std::int16_t> silence_;
  Mix_Chunk silence_chunk_{};
  std::vector<bool> leased_;
  AudioCapture capture_;
};

Audio& Audio::Of(Engine& engine) {
  Audio& audio = engine.Context<Audio>();
  if (audio.engine_ == nullptr) {
    audio.engine_ = &engine;
    // Registered once, on the first call. Unscaled time keeps muted voices at real speed when game
    // time is slowed.
    engine.AddFrameTick([&audio, &engine] { audio.Tick(engine.time().unscaledDeltaTime()); });
  }
  return audio;
}

Audio::Audio() = default;

Audio::~Audio() {
  StopAll();
}

void Audio::Configure(AudioOptions options) {
  options.channels = std::clamp(options.channels, 1, 256);
  const bool mutes = options.muted && !options_.muted;
  options_ = std::move(options);
  if (mutes && device_) {
    // Off the device; the voices go on as bookkeeping.
    for (auto& voice : voices_) {
      if (voice->channel < 0) continue;
      Mix_HaltChannel(voice->channel);
      device_->Return(voice->channel);
      // TickMuted now carries on from the position the audio thread reached.
      voice->channel = -1;
    }
    device_.reset();
  }
}

bool Audio::muted() const {
  return options_.muted || !device_;
}

bool Audio::Open() {
  if (options_.muted) return false;
  if (device_) return true;
  if (open_tried_) return false;
  // Set before trying, so that a failed open is not repeated, with its warning, on each Play.
  open_tried_ = true;
  std::string why;
  device_ = Device::Acquire(options_.driver, why);
  if (!device_ && engine_ != nullptr) {
    engine_->log().Warning("audio: cannot open the sound device ({}); sounds play muted", why);
  }
  return device_ != nullptr;
}

const AudioCapture* Audio::capture() const {
  return device_ ? &device_->capture() : nullptr;
}

Audio::Voice* Audio::Find(VoiceId id) {
  for (auto& voice : voices_) {
    if (voice->id == id) return voice.get();
  }
  return nullptr;
}

const Audio::Voice* Audio::Find(VoiceId id) const {
  return const_cast<Audio*>(this)->Find(id);
}

// The highest number loses, and the oldest among equals. With voices at 64, 128 and 128, a new
// sound at 128 replaces the older 128, while one at 200 gets null because it matters less than all
// three.
Audio::Voice* Audio::Victim(int priority) {
  Voice* victim = nullptr;
  for (auto& voice : voices_) {
    if (victim == nullptr || voice->priority > victim->priority ||
        (voice->priority == victim->priority && voice->order < victim->order)) {
      victim = voice.get();
    }
  }
  return victim != nullptr && victim->priority >= priority ? victim : nullptr;
}

VoiceId Audio::Play(const AudioPlay& play) {
  if (!play.clip && !play.stream) return 0;
  if (static_cast<int>(voices_.size()) >= options_.channels) {
    Voice* victim = Victim(play.priority);
    if (victim == nullptr) return 0;
    Stop(victim->id);
  }
  auto voice = std::make_unique<Voice>();
  voice->id = next_id_;
  // Ids wrap to 1 because 0 tells the caller that nothing was played.
  next_id_ = next_id_ == INT32_MAX ? 1 : next_id_ + 1;
  voice->priority = play.priority;
  voice->order = next_order_++;
  voice->volume = play.volume;
  voice->feed = std::make_shared<AudioFeed>();
  AudioFeed& feed = *voice->feed;
  // No lock is needed yet: the audio thread first sees the feed in StartOnDevice.
  feed.clip = play.clip;
  feed.stream = play.clip ? nullptr : play.stream;
  feed.loop = play.loop;
  feed.step = feed.stream ? 1.0 : AudioClampPitch(play.pitch);
  if (feed.clip && std::isfinite(play.start_time) && play.start_time > 0) {
    const double at = static_cast<double>(play.start_time) * PcmStream::kRate;
    const auto total = static_cast<double>(feed.clip->frames());
    // At 48 kHz a start of 2.5 seconds is frame 120000. In a clip of 96000 frames a loop starts at
    // 24000, while a single play starts at the end and is released by a later Tick.
    feed.position = at < total ? at : (feed.loop ? std::fmod(at, total) : total);
  }
  Open();
  if (device_) StartOnDevice(*voice, play.fade_in);
  const VoiceId id = voice->id;
  voices_.push_back(std::move(voice));
  return id;
}

void Audio::StartOnDevice(Voice& voice, float fade_in) {
  const int channel = device_->Lease();
  voice.channel = channel;
  // Halting drops effects left on the channel, so it must come before registering. The effect in
  // turn is registered before playing, so the first chunk already carries the voice.
  Mix_HaltChannel(channel);
  Mix_RegisterEffect(channel, AudioFeedEffect, nullptr, voice.feed.get());
  Mix_Volume(channel, AudioMixVolume(voice.volume));
  const int fade_ms = std::isfinite(fade_in) ? static_cast<int>(fade_in * 1000) : 0;
  // The chunk repeats without end, so the channel does not stop by itself when the sound is over;
  // the feed's ended flag reports that.
  if (fade_ms > 0) {
    Mix_FadeInChannel(channel, device_->silence(), -1, fade_ms);
  } else {
    Mix_PlayChannel(channel, device_->silence(), -1);
  }
}

void Audio::Release(std::size_t index) {
  Voice& voice = *voices_[index];
  if (voice.channel >= 0 && device_) {
    // Halting takes the mixer's lock and drops the effect: the feed is not read after this.
    Mix_HaltChannel(voice.channel);
    device_->Return(voice.channel);
  }
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

// A fading voice stays in the list, and counts toward the channel limit, until Tick finds the fade
// over. Paused voices and fades below a millisecond end at once.
void Audio::Stop(VoiceId id, float fade_out) {
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& voice = *voices_[i];
    if (voice.id != id) continue;
    const int fade_ms = std::isfinite(fade_out) ? static_cast<int>(fade_out * 1000) : 0;
    if (fade_ms <= 0 || voice.paused) {
      Release(i);
      return;
    }
    voice.stopping = true;
    voice.fade_out_left = fade_out;
    if (voice.channel >= 0) Mix_FadeOutChannel(voice.channel, fade_ms);
    return;
  }
}

void Audio::StopAll() {
  while (!voices_.empty()) Release(voices_.size() - 1);
}

void Audio::Pause(VoiceId id) {
  Voice* voice = Find(id);
  if (voice == nullptr || voice->paused) return;
  voice->paused = true;
  if (voice->channel >= 0) Mix_Pause(voice->channel);
}

void Audio::Resume(VoiceId id) {
  Voice* voice = Find(id);
  if (voice == nullptr || !voice->paused) return;
  voice->paused = false;
  if (voice->channel >= 0) Mix_Resume(voice->channel);
}

void Audio::SetVolume(VoiceId id, float volume) {
  Voice* voice = Find(id);
  if (voice == nullptr) return;
  voice->volume = volume;
  // During a fade-out the mixer drives the channel's volume, so the new value is only stored.
  if (voice->channel >= 0 && !voice->stopping) Mix_Volume(voice->channel, AudioMixVolume(volume));
}

void Audio::SetPitch(VoiceId id, float pitch) {
  Voice* voice = Find(id);
  if (voice == nullptr || voice->feed->stream) return;
  std::lock_guard lock(voice->feed->mutex);
  voice->feed->step = AudioClampPitch(pitch);
}

void Audio::SetLoop(VoiceId id, bool loop) {
  Voice* voice = Find(id);
  if (voice == nullptr) return;
  std::lock_guard lock(voice->feed->mutex);
  voice->feed->loop = loop;
}

bool Audio::Exists(VoiceId id) const {
  return Find(id) != nullptr;
}

bool Audio::IsPaused(VoiceId id) const {
  const Voice* voice = Find(id);
  return voice != nullptr && voice->paused;
}

// For a clip this is the place in the clip, not the time since Play: at pitch 2, one second of
// playing from the start gives 2.
float Audio::Time(VoiceId id) const {
  const Voice* voice = Find(id);
  if (voice == nullptr) return 0;
  std::lock_guard lock(voice->feed->mutex);
  return static_cast<float>(voice->feed->position / PcmStream::kRate);
}

void Audio::TickMuted(Voice& voice, double seconds) {
  if (voice.stopping) voice.fade_out_left -= seconds;
  if (voice.paused) return;
  AudioFeed& feed = *voice.feed;
  std::lock_guard lock(feed.mutex);
  if (feed.stream) {
    // Keep pulling at the device's pace, so a producer that waits for its sound to be taken
    // goes on while muted.
    auto frames = static_cast<std::size_t>(seconds * PcmStream::kRate);
    // The buffer holds at most one second, so a step of 3 seconds is read in three rounds.
    std::vector<std::int16_t> scratch(std::min<std::size_t>(frames, PcmStream::kRate) * 2);
    while (frames > 0 && !feed.ended) {
      const std::size_t want = std::min(frames, scratch.size() / 2);
      const std::size_t got = feed.stream->Read(scratch.data(), want);
      feed.position += static_cast<double>(got);
      if (got < want) {
        feed.ended = feed.stream->finished();
        break;
      }
      frames -= want;
    }
    return;
  }
  const auto total = static_cast<double>(feed.clip->frames());
  feed.position += seconds * PcmStream::kRate * feed.step;
  if (feed.position >= total) {
    if (feed.loop && total > 0) {
      feed.position = std::fmod(feed.position, total);
    } else {
      feed.position = total;
      feed.ended = true;
    }
  }
}

void Audio::Tick(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Goes backwards because Release erases the entry at i.
  for (std::size_t i = voices_.size(); i-- > 0;) {
    Voice& voice = *voices_[i];
    bool ended;
    if (voice.channel >= 0) {
      bool fed_out;
      {
        // The lock ends with this block, before the mixer is asked, to keep to the lock order.
        std::lock_guard lock(voice.feed->mutex);
        fed_out = voice.feed->ended;
      }
      ended = fed_out || Mix_Playing(voice.channel) == 0;
    } else {
      TickMuted(voice, seconds);
      std::lock_guard lock(voice.feed->mutex);
      // The small tolerance absorbs rounding from subtracting many frame times.
      ended = voice.feed->ended || (voice.stopping && voice.fade_out_left <= 1e-6);
    }
    if (ended) Release(i);
  }
}

}  // namespace hearth::engine
