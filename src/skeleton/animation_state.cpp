/*
 * Plays animations on numbered tracks and blends them into a skeleton. Set starts an entry at once
 * through Begin, while Queue links it behind the track's last entry until Update finds its delay
 * reached and hands it to Begin. Apply then poses the skeleton track by track, and FireKeys works
 * out which event keys and completions were passed. Callbacks don't run where they arise: Post
 * appends them to pending_, and the public methods that change the state finish with Drain, which
 * runs them. Update comes before Apply in a frame, since Apply reads the times Update advanced.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "skeleton/animation_apply.h"

namespace hearth::skeleton {

// The key is an ordered pair, so a mix from walk to run says nothing about run to walk. Pointers
// can serve as keys because data_ keeps the animations alive. When both names are unknown, the
// error names `from`.
void AnimationStateData::SetMix(const std::string& from, const std::string& to, float duration) {
  const Animation* a = data_->FindAnimation(from);
  const Animation* b = data_->FindAnimation(to);
  if (a == nullptr || b == nullptr) {
    throw SkeletonError("{}: no animation named '{}'", data_->name, a == nullptr ? from : to);
  }
  mixes_[{a, b}] = duration;
}

// Looks up without inserting, so an unset pair follows later changes to defaultMix. SetMix stores
// only animations found in the skeleton data, so a mix to or from the empty animation gets
// defaultMix unless a duration is passed in.
float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix : it->second;
}

// With a duration of 1, a track time of 2.5 gives 0.5 when looping and 1 when not. The guard also
// keeps a zero duration away from fmod, which would return NaN.
float TrackEntry::animationTime() const {
  const float duration = animation_->duration;
  if (trackTime_ <= 0 || duration <= 0) return 0;
  if (loop) return std::fmod(trackTime_, duration);
  return std::min(trackTime_, duration);
}

// One shared instance, recognised by its address rather than its name, as NewEntry and Update do.
const Animation& AnimationState::EmptyAnimation() {
  static const Animation empty = [] {
    Animation a;
    a.name = "<empty>";
    return a;
  }();
  return empty;
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {}

const Animation& AnimationState::Find(const std::string& name) const {
  const Animation* a = data_->skeletonData().FindAnimation(name);
  if (a == nullptr) {
    throw SkeletonError("{}: no animation named '{}'", data_->skeletonData().name, name);
  }
  return *a;
}

// Grows tracks_ on demand, so asking for track 3 first leaves tracks 0 to 2 as null slots. The
// reference holds only until a call with a higher index resizes the vector.
std::vector<std::shared_ptr<TrackEntry>>::reference AnimationState::Track(int track) {
  if (track < 0 || track >= kMaxTracks) {
    throw SkeletonError("track {} is outside 0 to {}", track, kMaxTracks - 1);
  }
  if (static_cast<std::size_t>(track) >= tracks_.size()) {
    tracks_.resize(static_cast<std::size_t>(track) + 1);
  }
  return tracks_[static_cast<std::size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name,
                                                         bool loop) {
  auto entry = Set(track, Find(name), loop, nullptr);
  // Runs before the entry is returned, so outside a callback Start reaches the state's onStart
  // before the caller can fill in the entry's own. Inside a callback it returns at once, and Start
  // waits for the loop already running.
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name,
                                                         bool loop, float delay) {
  auto entry = Queue(track, Find(name), loop, delay, nullptr);
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  auto entry = Set(track, EmptyAnimation(), false, &mixDuration);
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int track, float mixDuration,
                                                              float delay) {
  auto entry = Queue(track, EmptyAnimation(), false, delay, &mixDuration);
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(const Animation& animation, int track,
                                                     bool loop) const {
  auto entry = std::make_shared<TrackEntry>(animation, track, loop);
  if (&animation != &EmptyAnimation()) {
    // An aliasing pointer: it points at the skeleton data but shares ownership with data_, so an
    // entry held elsewhere keeps its animation alive after the state is gone.
    entry->owner_ = std::shared_ptr<const SkeletonData>(data_, &data_->skeletonData());
  }
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::Set(int track, const Animation& animation, bool loop,
                                                const float* mix) {
  auto entry = NewEntry(animation, track, loop);
  Begin(track, entry, mix);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::Queue(int track, const Animation& animation, bool loop,
                                                  float delay, const float* mix) {
  std::shared_ptr<TrackEntry>& slot = Track(track);
  if (slot == nullptr) {
    auto entry = Set(track, animation, loop, mix);
    // A negative track time makes Apply skip the entry until Update has counted it up to 0.
    entry->trackTime_ = -std::max(delay, 0.0f);
    return entry;
  }
  TrackEntry* last = slot.get();
  while (last->next_ != nullptr) last = last->next_.get();
  auto entry = NewEntry(animation, track, loop);
  entry->mixDuration = mix != nullptr ? *mix : data_->GetMix(last->animation_, &animation);
  // Example: after a 2 s animation with a 0.5 s mix, a delay of 0 becomes 1.5, so the mix ends
  // just as the old animation does; a delay of -0.5 becomes 1. For a looping entry this counts
  // from its first pass.
  if (delay <= 0) delay = std::max(0.0f, last->animation_->duration - entry->mixDuration + delay);
  entry->delay = delay;
  last->next_ = entry;
  return entry;
}

// Makes `entry` the track's current entry, mixing from the one it replaces.
void AnimationState::Begin(int track, std::shared_ptr<TrackEntry> entry, const float* mix) {
  std::shared_ptr<TrackEntry>& slot = Track(track);
  std::shared_ptr<TrackEntry> from = std::move(slot);
  if (from != nullptr) {
    // Entries queued behind the replaced one are dropped; they get an End without having had a
    // Start.
    if (from->next_ != nullptr && from->next_ != entry) EndQueue(*from->next_);
    from->next_ = nullptr;
    // An older mix is cut short: only the latest two entries blend.
    if (from->mixingFrom_ != nullptr) {
      Post(Kind::End, from->mixingFrom_);
      from->mixingFrom_ = nullptr;
    }
    Post(Kind::Interrupt, from);
  }
  if (mix != nullptr) {
    entry->mixDuration = *mix;
  } else if (from != nullptr && entry->mixDuration <= 0) {
    // Zero counts as unset here, so a caller that wants no mix at all has to pass 0 through `mix`.
    entry->mixDuration = data_->GetMix(from->animation_, entry->animation_);
  }
  // A replaced entry that never showed has nothing to mix from.
  if (from != nullptr && from->applied_ && entry->mixDuration > 0) {
    entry->mixingFrom_ = from;
  } else if (from != nullptr) {
    // What it reached since it was last applied still counts, so its completion precedes its end.
    if (from->applied_) FireKeys(*from);
    Post(Kind::End, from);
  }
  slot = entry;
  Post(Kind::Start, entry);
}

// Posts in queue order and leaves the links alone. shared_from_this gives each pending callback
// its own hold on an entry the caller is about to let go.
void AnimationState::EndQueue(TrackEntry& entry) {
  for (TrackEntry* e = &entry; e != nullptr; e = e->next_.get())
    Post(Kind::End, e->shared_from_this());
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  // The slot is emptied before any callback runs. tracks_ keeps its length, so trackCount()
  // doesn't drop, unlike in ClearTracks.
  EndTrack(std::move(tracks_[static_cast<std::size_t>(track)]));
  Drain();
}

void AnimationState::ClearTracks() {
  // Taken out first: an End callback that sets a new animation keeps it.
  std::vector<std::shared_ptr<TrackEntry>> tracks = std::move(tracks_);
  tracks_.clear();
  for (std::shared_ptr<TrackEntry>& entry : tracks) EndTrack(std::move(entry));
  Drain();
}

// The entry fading out ends first, then the current one, then the queue behind it.
void AnimationState::EndTrack(std::shared_ptr<TrackEntry> entry) {
  if (entry == nullptr) return;
  if (entry->mixingFrom_ != nullptr) Post(Kind::End, entry->mixingFrom_);
  EndQueue(*entry);
}

void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    std::shared_ptr<TrackEntry> current = tracks_[i];
    if (current == nullptr) continue;
    const float step = delta * current->timeScale;
    if (current->mixingFrom_ != nullptr) {
      TrackEntry& from = *current->mixingFrom_;
      // The outgoing entry keeps playing at its own time scale, while the mix runs on the incoming
      // entry's clock.
      from.trackTime_ += delta * from.timeScale;
      current->mixTime_ += step;
      if (current->mixTime_ >= current->mixDuration) {
        Post(Kind::End, current->mixingFrom_);
        current->mixingFrom_ = nullptr;
      }
    }
    const float reached = current->trackTime_ + step;
    std::shared_ptr<TrackEntry> next = current->next_;
    // The delay is measured in the current entry's track time. Example: with a delay of 1, a
    // reached time of 1.2 and a time scale of 0.5 on the next entry, that entry starts at 0.1.
    if (next != nullptr && reached >= next->delay) {
      // Stored before Begin, which may fire the outgoing entry's remaining keys up to this time.
      current->trackTime_ = reached;
      // The time past the start carries over, so the total played never depends on the step.
      next->trackTime_ = (reached - next->delay) * next->timeScale;
      current->next_ = nullptr;
      // Passed explicitly so that a queued mix of 0 stays 0; with a null `mix`, Begin would look
      // the pair up again. Reading it only now lets changes made while the entry waited count.
      const float mix = next->mixDuration;
      Begin(static_cast<int>(i), next, &mix);
      continue;
    }
    current->trackTime_ = reached;
    // An empty entry that has mixed out what it replaced leaves the track free.
    if (current->animation_ == &EmptyAnimation() && current->mixingFrom_ == nullptr &&
        current->next_ == nullptr && current->trackTime_ >= current->mixDuration) {
      Post(Kind::End, current);
      tracks_[i] = nullptr;
    }
  }
  Drain();
}

void AnimationState::Apply(Skeleton& skeleton) {
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    std::shared_ptr<TrackEntry> current = tracks_[i];
    // An entry still waiting for its start adds nothing to the pose and fires no keys.
    if (current == nullptr || current->trackTime_ < 0) continue;
    float mix = 1;
    if (current->mixingFrom_ != nullptr && current->mixDuration > 0) {
      // Example: 0.1 s into a 0.4 s mix gives 0.25, so the outgoing entry is applied at 0.75 of
      // its alpha and still decides attachments and draw order. From 0.5 on, the incoming entry
      // decides them.
      mix = std::clamp(current->mixTime_ / current->mixDuration, 0.0f, 1.0f);
    }
    // Applied first, so that the incoming entry blends over it.
    if (std::shared_ptr<TrackEntry> from = current->mixingFrom_) {
      ApplyEntry(*from, skeleton, from->alpha * (1 - mix), mix < 0.5f, current->animation_);
    }
    ApplyEntry(*current, skeleton, current->alpha * mix,
               current->mixingFrom_ == nullptr || mix >= 0.5f, nullptr);
  }
  Drain();
}

void AnimationState::ApplyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, bool discrete,
                                const Animation* successor) {
  ApplyAnimation(*entry.animation_, skeleton, entry.animationTime(), alpha, discrete, successor);
  FireKeys(entry);
}

// Covers the span since lastTime_. An entry not yet applied starts from -1, which lets a key at
// time 0 fire and a zero-length animation complete once.
void AnimationState::FireKeys(TrackEntry& entry) {
  const Animation& animation = *entry.animation_;
  const float duration = animation.duration;
  const float now = std::max(entry.trackTime_, 0.0f);
  const float last = entry.applied_ ? entry.lastTime_ : -1.0f;
  std::vector<const EventKey*> fired;
  bool complete = false;
  if (entry.loop && duration > 0) {
    const float last_loop = last < 0 ? 0 : std::floor(last / duration);
    const float now_loop = std::floor(now / duration);
    // Both times are folded into one pass. Example with a duration of 1: going from 0.8 to 2.3
    // crosses from loop 0 to loop 2, so keys in (0.8, 1] and then [0, 0.3] fire, followed by one
    // completion; the whole pass in between adds nothing.
    const float last_in = last < 0 ? -1 : last - last_loop * duration;
    const float now_in = now - now_loop * duration;
    if (now_loop == last_loop) {
      CollectEventKeys(animation, last_in, now_in, fired);
    } else {
      // However many loops the step spans, each end fires its events and completion once.
      CollectEventKeys(animation, last_in, duration, fired);
      CollectEventKeys(animation, -1, now_in, fired);
      complete = true;
    }
  } else {
    CollectEventKeys(animation, last, std::min(now, duration), fired);
    // While time runs forward this holds for a single call, because lastTime_ then stands at or
    // past the duration.
    complete = last < duration && now >= duration;
  }
  entry.lastTime_ = now;
  entry.applied_ = true;
  auto self = entry.shared_from_this();
  for (const EventKey* key : fired) {
    const EventData& data = data_->skeletonData().events[static_cast<std::size_t>(key->event)];
    Post(Kind::Event, self,
         {data.name, key->time, key->intValue, key->floatValue, key->stringValue});
  }
  // Posted after the events, so a key at the very end is heard before the completion.
  if (complete) Post(Kind::Complete, self);
}

void AnimationState::Post(Kind kind, const std::shared_ptr<TrackEntry>& entry,
                          SkeletonEvent event) {
  pending_.push_back({kind, entry, std::move(event)});
}

// Callbacks run only here, after the state is consistent; one that changes the state queues
// further callbacks, which the same loop runs in turn.
void AnimationState::Drain() {
  // A call made from inside a callback leaves its posts to the loop already running.
  if (draining_) return;
  draining_ = true;
  // A callback that throws drops the rest, so they cannot run twice on the next drain.
  struct Reset {
    AnimationState& state;
    ~Reset() {
      state.draining_ = false;
      state.pending_.clear();
    }
  } reset{*this};
  // The size is read again on each turn because callbacks can append.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Copied because a callback that posts may reallocate pending_; the copy also keeps the entry
    // alive during the call.
    Pending p = pending_[i];
    TrackEntry& e = *p.entry;
    auto call = [&e](const TrackEntry::Callback& own, const TrackEntry::Callback& all) {
      if (own) own(e);
      if (all) all(e);
    };
    switch (p.kind) {
      case Kind::Start:
        call(e.onStart, onStart);
        break;
      case Kind::Interrupt:
        call(e.onInterrupt, onInterrupt);
        break;
      case Kind::End:
        call(e.onEnd, onEnd);
        // Nothing calls an ended entry again; dropping its callbacks also breaks any cycle
        // through what they hold (a script function holding the entry).
        e.onStart = e.onInterrupt = e.onEnd = e.onComplete = nullptr;
        e.onEvent = nullptr;
        break;
      case Kind::Complete:
        call(e.onComplete, onComplete);
        break;
      case Kind::Event:
        if (e.onEvent) e.onEvent(e, p.event);
        if (onEvent) onEvent(e, p.event);
        break;
    }
  }
}

}  // namespace hearth::skeleton
