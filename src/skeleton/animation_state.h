#pragma once
// Animation tracks over one skeleton: each track plays an entry and queues more; a new entry
// mixes in over the one it replaces for the duration set per pair of animations (or the
// default); higher tracks are applied over lower ones. Time only advances through Update, so
// a fixed clock gives the same poses and callbacks on every run.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_data.h"

namespace hearth::skeleton {

// An unknown animation, or a track out of range.
class SkeletonError : public Error {
 public:
  using Error::Error;
};

// Mix durations, per pair of animations (by name) and by default.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  const SkeletonData& skeletonData() const { return *data_; }
  float defaultMix = 0;
  // Throws SkeletonError for an unknown animation.
  void SetMix(const std::string& from, const std::string& to, float duration);
  float GetMix(const Animation* from, const Animation* to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

// An event key as it fires.
struct SkeletonEvent {
  std::string name;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
 public:
  using Callback = std::function<void(TrackEntry&)>;
  using EventCallback = std::function<void(TrackEntry&, const SkeletonEvent&)>;

  TrackEntry(const Animation& animation, int track, bool loop)
      : loop(loop), animation_(&animation), track_(track) {}

  const Animation& animation() const { return *animation_; }
  // The animation, sharing the ownership of the skeleton data it belongs to.
  std::shared_ptr<const Animation> shared_animation() const {
    return std::shared_ptr<const Animation>(owner_, animation_);
  }
  int trackIndex() const { return track_; }

  bool loop;
  float timeScale = 1;
  float alpha = 1;        // how much it weighs over the tracks below
  float delay = 0;        // queued: seconds of the previous entry's time before it starts
  float mixDuration = 0;  // seconds it takes to mix in over the entry it replaced

  // Seconds played (scaled); negative while it waits for its start.
  float trackTime() const { return trackTime_; }
  void set_trackTime(float t) { trackTime_ = t; }
  // The time within the animation: wrapped when looping, held at the end otherwise.
  float animationTime() const;
  float mixTime() const { return mixTime_; }
  bool isComplete() const { return trackTime_ >= animation_->duration; }
  const std::shared_ptr<TrackEntry>& mixingFrom() const { return mixingFrom_; }
  const std::shared_ptr<TrackEntry>& next() const { return next_; }

  Callback onStart, onInterrupt, onEnd, onComplete;
  EventCallback onEvent;

 private:
  friend class AnimationState;
  const Animation* animation_;
  std::shared_ptr<const SkeletonData> owner_;  // null for the empty animation, a static
  int track_;
  float trackTime_ = 0;
  float lastTime_ = 0;
  bool applied_ = false;
  float mixTime_ = 0;
  std::shared_ptr<TrackEntry> mixingFrom_;
  std::shared_ptr<TrackEntry> next_;
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 64;
  // The animation an empty entry plays: no keys, so it mixes what it replaces out to the setup
  // pose (or to the tracks below).
  static const Animation& EmptyAnimation();

  explicit AnimationState(std::shared_ptr<AnimationStateData> data);

  AnimationStateData& data() { return *data_; }
  const std::shared_ptr<AnimationStateData>& shared_data() const { return data_; }
  float timeScale = 1;

  // These throw SkeletonError for an unknown animation or a track outside 0..kMaxTracks-1.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  // Queued after the track's last entry: `delay` seconds after that one starts, or for
  // delay <= 0, when it ends (less the mix, plus the delay). On an empty track it is set.
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop,
                                           float delay);
  std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
  std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay);
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }
  void ClearTrack(int track);
  void ClearTracks();

  // Advances every track by `delta` seconds (times the time scales) and starts queued entries.
  void Update(float delta);
  // Poses `skeleton` (expected in its setup pose) and fires events and completions.
  void Apply(Skeleton& skeleton);

  // Called for every entry, after the entry's own callback.
  TrackEntry::Callback onStart, onInterrupt, onEnd, onComplete;
  TrackEntry::EventCallback onEvent;

 private:
  enum class Kind { Start, Interrupt, End, Complete, Event };
  struct Pending {
    Kind kind;
    std::shared_ptr<TrackEntry> entry;
    SkeletonEvent event;
  };

  const Animation& Find(const std::string& name) const;
  std::shared_ptr<TrackEntry> NewEntry(const Animation& animation, int track, bool loop) const;
  std::vector<std::shared_ptr<TrackEntry>>::reference Track(int track);
  std::shared_ptr<TrackEntry> Queue(int track, const Animation& animation, bool loop, float delay,
                                    const float* mix);
  std::shared_ptr<TrackEntry> Set(int track, const Animation& animation, bool loop,
                                  const float* mix);
  void Begin(int track, std::shared_ptr<TrackEntry> entry, const float* mix);
  void EndQueue(TrackEntry& entry);
  void EndTrack(std::shared_ptr<TrackEntry> entry);
  void ApplyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, bool discrete,
                  const Animation* successor);
  // Posts the event keys and the completion the entry passed since it was last applied.
  void FireKeys(TrackEntry& entry);
  void Post(Kind kind, const std::shared_ptr<TrackEntry>& entry, SkeletonEvent event = {});
  void Drain();

  std::shared_ptr<AnimationStateData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::vector<Pending> pending_;
  bool draining_ = false;
};

}  // namespace hearth::skeleton
