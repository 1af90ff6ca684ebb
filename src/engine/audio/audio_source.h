#pragma once
// AudioSource: a behaviour that plays a clip (or a PcmStream, a streamed sound such as a video's
// track) through its engine's Audio. Holds at most one voice; the voice stops when the behaviour
// is disabled or destroyed. playOnAwake starts the clip each time the behaviour is enabled.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/component.h"

namespace hearth::engine {

class ComponentFactory;

class AudioSource final : public Behaviour {
 public:
  explicit AudioSource(SceneObject& owner) : Behaviour(owner) {}

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip stops what plays.
  void set_clip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  void set_volume(float volume);
  float pitch() const { return pitch_; }
  void set_pitch(float pitch);
  bool loop() const { return loop_; }
  void set_loop(bool loop);
  // Plays on silently (the voice keeps its time).
  bool mute() const { return mute_; }
  void set_mute(bool mute);
  int priority() const { return priority_; }  // 0 most important .. 256 least
  void set_priority(int priority);
  bool playOnAwake = true;

  // Starts the clip from `time` (again, when it plays already), fading in over `fade_in` s.
  void Play(float fade_in = 0);
  // Plays a streamed sound in place of the clip until it finishes or Stop.
  void PlayStream(std::shared_ptr<PcmStream> stream);
  // The voice ends at once, or fades out over `fade_out` seconds (the source is free at once).
  void Stop(float fade_out = 0);
  void Pause();
  void UnPause();
  // Playing and not paused.
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip; setting it while playing restarts there, otherwise the next Play
  // starts there.
  float time() const;
  void set_time(float seconds);
  // The voice in the engine's Audio (0: none).
  VoiceId voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Audio& audio();
  void Start(std::shared_ptr<PcmStream> stream, float fade_in);
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  int priority_ = 128;
  float start_time_ = 0;
  VoiceId voice_ = 0;
};

// AudioSource for templates: volume, pitch, loop, mute, priority, playOnAwake.
void RegisterAudioTypes(ComponentFactory& factory);

}  // namespace hearth::engine
