/*
 * Runs a timeline against the scene: clips act as the time crosses their start, activation tracks
 * switch objects on and off, and playable clips get callbacks while the time is within them.
 * Update passes the frame delta to Advance, which moves the time, fires beginnings, applies
 * activations and updates the playables, in that order; Play does this work at the current time
 * without moving it. from_start_ lets a clip that starts exactly at the current time fire.
 * Callbacks may destroy the director, so the loops that make them check a handle to it before
 * going on.
 */
#include "engine/animation/playable_director.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/component_factory.h"
#include "engine/engine.h"

namespace hearth::engine {

namespace {
// A component stands for the object it sits on, so a track can be bound to either. A null value
// fails both casts and gives null.
SceneObject* DirectorBoundObject(Object* value) {
  if (auto* object = dynamic_cast<SceneObject*>(value)) return object;
  if (auto* component = dynamic_cast<Component*>(value)) return &component->scene_object();
  return nullptr;
}

Animator* DirectorBoundAnimator(Object* value) {
  if (auto* animator = dynamic_cast<Animator*>(value)) return animator;
  SceneObject* object = DirectorBoundObject(value);
  return object != nullptr ? object->GetComponent<Animator>() : nullptr;
}
}  // namespace

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::set_playableAsset(std::shared_ptr<PlayableAsset> asset) {
  // Must come before the asset is replaced: the ClipPlayable entries point into clips that the old
  // asset owns.
  StopPlayables();
  asset_ = std::move(asset);
  time_ = 0;
  from_start_ = true;
  state_ = PlayState::Paused;
}

void PlayableDirector::SetGenericBinding(Object* key, Object* value) {
  if (key == nullptr) return;
  const Handle<Object> k(key);
  // Dropping the old entry first keeps at most one binding per key, and entries whose key is gone
  // are swept out on the way. A null value therefore only unbinds.
  std::erase_if(bindings_, [&](const auto& b) { return b.first.IsNull() || b.first == k; });
  if (value != nullptr) bindings_.emplace_back(k, Handle<Object>(value));
}

Object* PlayableDirector::GetGenericBinding(Object* key) const {
  if (key == nullptr) return nullptr;
  const Handle<Object> k(key);
  for (const auto& [bound_key, value] : bindings_) {
    if (bound_key == k) return value.Get();
  }
  return nullptr;
}

// After a pause this carries on: the playables are already started, and from_start_ is false
// unless set_time raised it, so clips at the current time do not fire again.
void PlayableDirector::Play() {
  if (!asset_) return;
  state_ = PlayState::Playing;
  StartPlayables();
  Evaluate();
  UpdatePlayables(0);
}

// Keeps the time and the playables, and tells no behaviour; Advance simply returns until the next
// Play.
void PlayableDirector::Pause() {
  state_ = PlayState::Paused;
}

void PlayableDirector::Stop() {
  // Runs first so that the behaviours' closing callbacks still see the time at which playback
  // ended.
  StopPlayables();
  state_ = PlayState::Paused;
  time_ = 0;
  from_start_ = true;
}

void PlayableDirector::set_time(double time) {
  time_ = std::clamp(time, 0.0, std::max(0.0, duration()));
  // Clips jumped over do not fire, but one starting exactly at the new time will, at the next
  // Evaluate or Advance.
  from_start_ = true;
}

void PlayableDirector::Awake() {
  if (auto* timeline = dynamic_cast<TimelineAsset*>(asset_.get())) {
    for (const auto& [track_name, path] : pendingBindings) {
      const TrackAsset* track = timeline->FindTrack(track_name);
      Transform* target = path.empty() ? &transform() : transform().Find(path);
      if (track == nullptr || target == nullptr) {
        engine().log().Warning("PlayableDirector on '{}': cannot bind track '{}' to '{}'",
                               scene_object().name(), track_name, path);
        continue;
      }
      SetGenericBinding(const_cast<TrackAsset*>(track), &target->scene_object());
    }
  }
  pendingBindings.clear();
  if (playOnAwake) Play();
}

void PlayableDirector::Update() {
  Advance(engine().time().deltaTime());
}

void PlayableDirector::OnDestroy() {
  StopPlayables();
}

void PlayableDirector::Evaluate() {
  if (from_start_) {
    from_start_ = false;
    FireBeginnings(time_, time_, true);
  }
  ApplyActivations();
}

// With a length of 10, a time of 9.8 and a step of 0.5, to is 10.3. Loop sets the time to 0.3 and
// fires (9.8, 10], then [0, 0.3]; Hold stays at 10 and keeps playing; None plays the last stretch
// and stops. A negative step counts as zero, and a zero length does not loop.
void PlayableDirector::Advance(double seconds) {
  if (state_ != PlayState::Playing || !asset_) return;
  const Handle<PlayableDirector> self(this);
  const double length = duration();
  const double from = time_;
  const bool include_from = from_start_;
  from_start_ = false;
  double to = from + std::max(0.0, seconds);
  if (to < length) {
    time_ = to;
    FireBeginnings(from, to, include_from);
  } else if (wrap_ == DirectorWrapMode::Loop && length > 0) {
    // One wrap per frame at most: later passes of a huge frame are skipped, not replayed.
    time_ = std::fmod(to, length);
    FireBeginnings(from, length, include_from);
    if (self.IsNull()) return;
    FireBeginnings(0, time_, true);
  } else {
    time_ = length;
    FireBeginnings(from, length, include_from);
    if (self.IsNull()) return;
    if (wrap_ == DirectorWrapMode::None) {
      ApplyActivations();
      UpdatePlayables(to - from);
      if (!self.IsNull()) Stop();
      return;
    }
  }
  if (self.IsNull()) return;
  ApplyActivations();
  UpdatePlayables(to - from);
}

void PlayableDirector::FireBeginnings(double from, double to, bool include_from) {
  auto* timeline = dynamic_cast<TimelineAsset*>(asset_.get());
  if (timeline == nullptr) return;
  const std::shared_ptr<PlayableAsset> keep = asset_;  // receivers may replace the asset
  const Handle<PlayableDirector> self(this);
  for (const auto& track : timeline->tracks()) {
    if (track->muted() || track->type() == TrackType::Activation) continue;
    for (const TimelineClip& clip : track->clips()) {
      // The interval is open at its start so that consecutive frames, such as (1, 2] and (2, 3],
      // fire a clip at 2 once.
      const bool begins =
          (clip.start > from || (include_from && clip.start == from)) && clip.start <= to;
      if (!begins) continue;
      Object* bound = GetGenericBinding(track.get());
      if (track->type() == TrackType::Animation) {
        if (Animator* animator = DirectorBoundAnimator(bound); animator != nullptr) {
          animator->Play(clip.state, -1, 0);
        }
      } else if (SceneObject* object = DirectorBoundObject(bound); object != nullptr) {
        object->SendMessage(clip.message, clip.parameter);
        // The handle is tested first because asset_ may not be read once the director is gone.
        if (self.IsNull() || asset_ != keep) return;
      }
    }
  }
}

// Repeated calls do nothing until StopPlayables. A clip with no factory, no fields or a factory
// that throws Error is logged and left out, and the others still run.
void PlayableDirector::StartPlayables() {
  auto* timeline = dynamic_cast<TimelineAsset*>(asset_.get());
  if (playables_started_ || timeline == nullptr) return;
  playables_started_ = true;
  for (const auto& track : timeline->tracks()) {
    if (track->muted() || track->type() != TrackType::Playable) continue;
    for (const TimelineClip& clip : track->clips()) {
      const PlayableFactory* make = engine().factories().FindPlayable(clip.assetType);
      if (make == nullptr || !clip.assetFields) {
        engine().log().Error(
            "PlayableDirector on '{}': track '{}' has a clip of the unknown kind '{}'",
            scene_object().name(), track->name(), clip.assetType);
        continue;
      }
      try {
        playables_.push_back(
            {&clip, std::shared_ptr<PlayableBehaviour>((*make)(*clip.assetFields))});
      } catch (const Error& e) {
        engine().log().Error("PlayableDirector on '{}': track '{}', clip '{}': {}",
                             scene_object().name(), track->name(), clip.displayName, e.what());
      }
    }
  }
}

void PlayableDirector::UpdatePlayables(double delta) {
  // Callbacks may stop or replace the timeline, which empties the list under the loop.
  const Handle<PlayableDirector> self(this);
  for (std::size_t i = 0; i < playables_.size(); ++i) {
    ClipPlayable& p = playables_[i];
    const TimelineClip& clip = *p.clip;
    // Both ends count as inside, so a clip that ends at the duration is still processed at the
    // last time, unlike activation clips, whose end is excluded.
    const bool inside = time_ >= clip.start && time_ <= clip.end();
    const bool entered = inside && !p.inside;
    const bool left = !inside && p.inside;
    p.inside = inside;
    const std::shared_ptr<PlayableBehaviour> behaviour = p.behaviour;  // outlives a stop
    if (entered) {
      behaviour->OnBehaviourPlay(*this, clip);
      if (self.IsNull() || !playables_started_) return;
    }
    if (inside && delta > 0) behaviour->ProcessFrame(*this, delta);
    if (left) behaviour->OnBehaviourPause(*this);
    if (self.IsNull() || !playables_started_) return;
  }
}

void PlayableDirector::StopPlayables() {
  if (!playables_started_) return;
  // Clearing the flag and taking the list first means that a callback which calls Stop finds
  // nothing left to stop.
  playables_started_ = false;
  std::vector<ClipPlayable> stopping = std::move(playables_);
  playables_.clear();
  for (ClipPlayable& p : stopping) {
    if (p.inside) p.behaviour->OnBehaviourPause(*this);
    p.behaviour->OnGraphStop(*this);
  }
}

void PlayableDirector::ApplyActivations() {
  auto* timeline = dynamic_cast<TimelineAsset*>(asset_.get());
  if (timeline == nullptr) return;
  for (const auto& track : timeline->tracks()) {
    if (track->muted() || track->type() != TrackType::Activation) continue;
    SceneObject* object = DirectorBoundObject(GetGenericBinding(track.get()));
    if (object == nullptr) continue;
    // The end is excluded: with clips [0, 2) and [2, 4) the object stays active at 2 and goes
    // inactive at 4.
    const bool inside =
        std::any_of(track->clips().begin(), track->clips().end(),
                    [&](const TimelineClip& c) { return time_ >= c.start && time_ < c.end(); });
    if (object->activeSelf() != inside) object->SetActive(inside);
  }
}

}  // namespace hearth::engine
