#pragma once
// Audio: an engine's sound output. Voices (a clip or a PcmStream each) take channels from a pool
// of AudioOptions::channels with priorities and mix on SDL_mixer's device, opened on first use at
// the PcmStream format (48 kHz stereo s16). A muted Audio (configured so, or when the device
// cannot open) opens nothing and plays nothing but keeps every voice's bookkeeping: ids, time
// (advanced by the frame tick on unscaled time), loops and ends. Owns its voices; SDL_mixer is
// one per process, so engines side by side share the device and take channels from it.
//
// Priorities follow the engine's custom: 0 is the most important, 256 the least (128 by
// default). A voice asked for while the pool is full takes the channel of the least important
// voice (the oldest among equals) unless that one is more important than the new one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/pcm_stream.h"

namespace hearth::engine {

class Engine;

struct AudioOptions {
  bool muted = false;  // open nothing, play nothing, keep the bookkeeping
  // SDL's audio driver ("dummy" or "disk" for headless runs that mix without output); empty
  // leaves the choice to SDL (and its SDL_AUDIODRIVER variable).
  std::string driver{};
  int channels = 32;  // voices at once
};

struct AudioPlay {
  std::shared_ptr<const AudioClip> clip{};  // either a clip
  std::shared_ptr<PcmStream> stream{};      // or a stream
  float volume = 1;                         // 0..1
  float pitch = 1;                          // playback rate of a clip (0.05..4); streams keep 1
  bool loop = false;
  int priority = 128;
  float start_time = 0;  // seconds into the clip
  float fade_in = 0;     // seconds
};

using VoiceId = std::int32_t;  // 0: no voice

class Audio {
 public:
  // The engine's audio, made on first use (it then adds the frame tick that advances muted
  // voices and collects ended ones).
  static Audio& Of(Engine& engine);

  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Before the device opens; a later call only changes the channel count and, when it mutes,
  // stops every voice's output (their bookkeeping goes on muted).
  void Configure(AudioOptions options);
  const AudioOptions& options() const { return options_; }
  // Nothing is heard: configured muted, or the device could not open.
  bool muted() const;
  // Opens the device now (the first Play does otherwise); false when muted or when it cannot
  // open (the reason is logged and the audio goes on muted).
  bool Open();
  // The mixed output; null while no device is open.
  const AudioCapture* capture() const;

  // A new voice, or 0 when the pool is full of more important voices or the request has neither
  // a clip nor a stream.
  VoiceId Play(const AudioPlay& play);
  // Ends the voice at once (or after fading out over `fade_out` seconds); unknown ids are ignored.
  void Stop(VoiceId id, float fade_out = 0);
  void StopAll();
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);

  // The voice still exists (playing, paused or fading out).
  bool Exists(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  // Seconds into its clip (into a stream: seconds pulled); 0 for unknown ids.
  float Time(VoiceId id) const;
  int voice_count() const { return static_cast<int>(voices_.size()); }

  // The frame tick: muted voices advance by `seconds`; ended voices go.
  void Tick(double seconds);

 private:
  struct Voice;
  class Device;

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  // The voice whose channel a new one of `priority` may take, or null.
  Voice* Victim(int priority);
  void StartOnDevice(Voice& voice, float fade_in);
  void Release(std::size_t index);
  void TickMuted(Voice& voice, double seconds);

  Engine* engine_ = nullptr;
  AudioOptions options_;
  std::shared_ptr<Device> device_;
  bool open_tried_ = false;
  std::vector<std::unique_ptr<Voice>> voices_;
  VoiceId next_id_ = 1;
  std::uint64_t next_order_ = 1;
};

}  // namespace hearth::engine
