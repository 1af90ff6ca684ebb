/*
 * Keeps a component's sound settings and one voice id, and turns calls into requests to the
 * engine's Audio. Play, PlayStream and set_time go through Start, which stops the old voice and
 * asks for a new one. The volume, pitch, loop and mute setters store the value and pass it on to
 * the current voice. voice_ can outlast the voice it names, so isPlaying, time and set_time check
 * Exists as well.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/component_factory.h"
#include "engine/scene_object.h"

namespace hearth::engine {

Audio& AudioSource::audio() {
  return Audio::Of(engine());
}

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
  // clamp lets NaN through, so non-finite input is caught first and becomes silence.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (voice_ != 0) audio().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::set_pitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.0f) : 1.0f;
  if (voice_ != 0) audio().SetPitch(voice_, pitch_);
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  if (voice_ != 0) audio().SetLoop(voice_, loop);
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  if (voice_ != 0) audio().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::set_priority(int priority) {
  // Not passed on to a current voice; it counts from the next Start.
  priority_ = std::clamp(priority, 0, 256);
}

void AudioSource::Start(std::shared_ptr<PcmStream> stream, float fade_in) {
  Stop();
  AudioPlay play;
  play.clip = stream ? nullptr : clip_;
  play.stream = std::move(stream);
  play.volume = EffectiveVolume();
  play.pitch = pitch_;
  play.loop = loop_;
  play.priority = priority_;
  play.start_time = start_time_;
  play.fade_in = fade_in;
  // The start position is used once, so a later Play begins at 0 unless set_time is called again.
  // A refused request leaves voice_ at 0, and Pause or the setters then reach no voice.
  start_time_ = 0;
  voice_ = audio().Play(play);
}

void AudioSource::Play(float fade_in) {
  if (!clip_) return;
  Start(nullptr, fade_in);
}

void AudioSource::PlayStream(std::shared_ptr<PcmStream> stream) {
  if (!stream) return;
  Start(std::move(stream), 0);
}

void AudioSource::Stop(float fade_out) {
  if (voice_ == 0) return;
  audio().Stop(voice_, fade_out);
  // Forgotten even while it fades, so a following Start gets its own voice and Pause no longer
  // reaches the old one.
  voice_ = 0;
}

void AudioSource::Pause() {
  if (voice_ != 0) audio().Pause(voice_);
}

void AudioSource::UnPause() {
  if (voice_ != 0) audio().Resume(voice_);
}

bool AudioSource::isPlaying() const {
  auto& a = const_cast<AudioSource*>(this)->audio();
  return voice_ != 0 && a.Exists(voice_) && !a.IsPaused(voice_);
}

bool AudioSource::isPaused() const {
  return voice_ != 0 && const_cast<AudioSource*>(this)->audio().IsPaused(voice_);
}

float AudioSource::time() const {
  auto& a = const_cast<AudioSource*>(this)->audio();
  return voice_ != 0 && a.Exists(voice_) ? a.Time(voice_) : start_time_;
}

void AudioSource::set_time(float seconds) {
  start_time_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  if (voice_ != 0 && audio().Exists(voice_) && clip_) {
    // Start asks for a fresh voice, so the paused state is read before it and put back after.
    const bool paused = audio().IsPaused(voice_);
    Start(nullptr, 0);
    if (paused) Pause();
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

void RegisterAudioTypes(ComponentFactory& factory) {
  // Registered through the setters so that volume, pitch and priority from templates get the same
  // bounds as values set by code.
  factory.Register<AudioSource>("AudioSource")
      .Setter<float>("volume", [](AudioSource& s, float v) { s.set_volume(v); })
      .Setter<float>("pitch", [](AudioSource& s, float v) { s.set_pitch(v); })
      .Setter<bool>("loop", [](AudioSource& s, bool v) { s.set_loop(v); })
      .Setter<bool>("mute", [](AudioSource& s, bool v) { s.set_mute(v); })
      .Setter<int>("priority", [](AudioSource& s, int v) { s.set_priority(v); })
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace hearth::engine
