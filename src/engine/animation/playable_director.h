#pragma once
// Plays a playable asset (a timeline) on the scene: its time runs with the scaled frame delta
// while playing, and each track acts on the object bound to it (SetGenericBinding).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/playable_asset.h"
#include "engine/animation/playable_behaviour.h"
#include "engine/component.h"
#include "engine/object.h"

namespace hearth::engine {

// What happens when the time reaches the duration.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Paused = 0, Playing = 1 };

class PlayableDirector final : public Behaviour {
 public:
  explicit PlayableDirector(SceneObject& owner) : Behaviour(owner) {}
  ~PlayableDirector() override;

  std::shared_ptr<PlayableAsset> playableAsset() const { return asset_; }
  // A new asset starts stopped at time 0; bindings of its tracks are kept by key.
  void set_playableAsset(std::shared_ptr<PlayableAsset> asset);

  // Binds a track (an output's sourceObject) to a scene object or component; null unbinds.
  void SetGenericBinding(Object* key, Object* value);
  Object* GetGenericBinding(Object* key) const;
  void ClearGenericBinding(Object* key) { SetGenericBinding(key, nullptr); }

  void Play();
  void Pause();
  void Resume() { Play(); }
  // Back to time 0, paused.
  void Stop();
  // Applies the tracks at the current time.
  void Evaluate();
  double time() const { return time_; }
  void set_time(double time);
  double duration() const { return asset_ ? asset_->duration() : 0; }
  PlayState state() const { return state_; }
  DirectorWrapMode extrapolationMode() const { return wrap_; }
  void set_extrapolationMode(DirectorWrapMode mode) { wrap_ = mode; }

  bool playOnAwake = true;
  // Template bindings: a track name and an object path below this object ("" for itself),
  // resolved when the director wakes.
  std::vector<std::pair<std::string, std::string>> pendingBindings;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // Moves the time on by `seconds` when playing, with the wrap mode, and applies the tracks.
  void Advance(double seconds);

 private:
  // The clips that begin in (from, to] (or [from, to] right after a start) act now.
  void FireBeginnings(double from, double to, bool include_from);
  void ApplyActivations();
  // The behaviours of the playable tracks' clips: made when playing starts, stopped with it.
  struct ClipPlayable {
    const TimelineClip* clip;
    std::shared_ptr<PlayableBehaviour> behaviour;
    bool inside = false;
  };
  void StartPlayables();
  void UpdatePlayables(double delta);
  void StopPlayables();
  std::shared_ptr<PlayableAsset> asset_;
  std::vector<ClipPlayable> playables_;
  bool playables_started_ = false;
  std::vector<std::pair<Handle<Object>, Handle<Object>>> bindings_;
  double time_ = 0;
  bool from_start_ = true;
  PlayState state_ = PlayState::Paused;
  DirectorWrapMode wrap_ = DirectorWrapMode::None;
};

}  // namespace hearth::engine
