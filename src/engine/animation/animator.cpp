/*
 * Keeps a playback time for each controller layer and turns it into events and poses. Advance
 * moves a layer's time, DeliverEvents sends the clip events passed on the way, and Pose writes the
 * sampled curves. Receivers run in between and may call Play, swap the controller or destroy the
 * animator, so every switch gives the layer a new serial that SendEvent compares before delivery
 * goes on. Layers are posed in index order without blending, so a later one overwrites a property
 * that an earlier one also drives.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/error.h"

namespace hearth::engine {

namespace {
// A huge frame over a tiny looping clip must not loop without bound; older passes are dropped.
constexpr long long kAnimatorMaxPassesPerAdvance = 16;
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const {
  if (n == name) return true;
  // For layer "Base" and state "Run" the length must be 4 + 1 + 3 = 8. Checking it first keeps the
  // index of the dot in range and stops the prefix and suffix from overlapping.
  return n.size() == layerName.size() + 1 + name.size() && n.starts_with(layerName) &&
         n[layerName.size()] == '.' && n.ends_with(name);
}

void Animator::set_runtimeAnimatorController(
    std::shared_ptr<RuntimeAnimatorController> controller) {
  controller_ = std::move(controller);
  layers_.clear();
  targets_.clear();
  if (!controller_) return;
  for (const AnimatorControllerLayer& layer : controller_->layers()) {
    // The serial counter is not reset here, so a delivery under way sees that its layer was
    // replaced even if the new controller looks the same.
    layers_.push_back({layer.defaultState, 0, true, next_serial_++});
  }
}

void Animator::CheckLayer(int layer) const {
  // Without a controller there are no layers, so this check also protects the controller
  // dereference in CurrentState.
  if (layer < 0 || layer >= layerCount()) {
    throw Error("Animator on '{}': no layer {} (it has {})", scene_object().name(), layer,
                layerCount());
  }
}

const AnimatorState& Animator::CurrentState(int layer) const {
  return controller_->layers()[layer].states[layers_[layer].state];
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  return controller_ && controller_->FindState(layer, stateName) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int state = -1;
  if (controller_ && layer < 0) {
    for (int l = 0; l < layerCount() && state < 0; ++l) {
      state = controller_->FindState(l, stateName);
      if (state >= 0) layer = l;
    }
  } else if (controller_) {
    state = controller_->FindState(layer, stateName);
  }
  if (state < 0) {
    engine().log().Warning("Animator on '{}': no state '{}' in layer {}", scene_object().name(),
                           stateName, layer);
    return;
  }
  LayerPlayback& playback = layers_[layer];
  // Any finite time restarts the state, even the current one; an infinite time restarts only when
  // the state differs.
  const bool restart = !std::isinf(normalizedTime) || playback.state != state;
  if (!restart) return;
  const AnimationClip* clip = controller_->layers()[layer].states[state].clip.get();
  const float length = clip != nullptr ? clip->length() : 0;
  playback.state = state;
  // A normalized time of 1.5 on a 2 second clip gives 3 seconds, halfway through the second pass
  // if it loops. A state without a clip has length 0 and starts at 0.
  playback.time = std::isinf(normalizedTime) ? 0.0 : double(normalizedTime) * length;
  playback.from_start = true;
  playback.serial = next_serial_++;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  CheckLayer(layer);
  const AnimatorState& state = CurrentState(layer);
  AnimatorStateInfo info;
  info.name = state.name;
  info.layerName = controller_->layers()[layer].name;
  info.speed = state.speed;
  if (state.clip) {
    info.length = state.clip->length();
    info.loop = state.clip->isLooping();
    info.normalizedTime =
        info.length > 0 ? static_cast<float>(layers_[layer].time / info.length) : 1.0f;
  }
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  CheckLayer(layer);
  const AnimatorState& state = CurrentState(layer);
  if (!state.clip) return {};
  return {{state.clip, 1.0f}};
}

void Animator::Update() {
  Advance(engine().time().deltaTime());
}

void Animator::Advance(float seconds) {
  // A receiver can destroy this animator, so the handle is the only thing to consult after
  // delivery before touching a member.
  const Handle<Animator> self(this);
  for (int layer = 0; layer < layerCount(); ++layer) {
    LayerPlayback& playback = layers_[layer];
    const AnimatorState& state = CurrentState(layer);
    const std::shared_ptr<const AnimationClip> clip = state.clip;  // kept while receivers run
    const double from = playback.time;
    const double to = std::max(0.0, from + double(seconds) * speed_ * state.speed);
    const bool include_from = playback.from_start;
    // Stored before events go out, so that a receiver's Play is not overwritten by this advance.
    // `playback` must not be used after delivery either, because a new controller rebuilds
    // `layers_`.
    playback.time = to;
    playback.from_start = false;
    if (!clip) continue;
    // Backward motion delivers no events but still poses. With equal times, only events exactly at
    // a fresh start can fire.
    if (to >= from && !DeliverEvents(layer, from, to, include_from)) {
      if (self.IsNull()) return;
      continue;  // a receiver switched the state; the new one poses on the next advance
    }
    const float length = clip->length();
    float clip_time = static_cast<float>(to);
    if (length <= 0) {
      clip_time = 0;
    } else if (clip->isLooping()) {
      clip_time = static_cast<float>(std::fmod(to, double(length)));
    } else {
      clip_time = std::min(clip_time, length);
    }
    Pose(*clip, clip_time);
  }
}

bool Animator::DeliverEvents(int layer, double from, double to, bool include_from) {
  const AnimationClip& clip = *CurrentState(layer).clip;
  // A receiver may replace the clip's events; this delivery goes on with the ones it began with.
  const auto events = clip.events_snapshot();
  if (events->empty()) return true;
  const double length = clip.length();
  // Each pass over the clip is a window of clip time; an event fires in the window that holds
  // it, with the window's start included only where a pass begins.
  auto in_window = [](float t, double lo, double hi, bool include_lo) {
    return (t > lo || (include_lo && t == lo)) && t <= hi;
  };
  if (!clip.isLooping() || length <= 0) {
    const double hi = std::min(to, length);
    // A clip that has already reached its end has nothing left to deliver, however long the state
    // goes on.
    if (from > hi || (from == hi && !include_from)) return true;
    for (const AnimationEvent& event : *events) {
      if (in_window(event.time, from, hi, include_from) && !SendEvent(layer, event)) return false;
    }
    return true;
  }
  // For a 2 second clip going from 1.5 to 4.5, passes 0 to 2 give the windows (1.5, 2], [0, 2] and
  // [0, 0.5].
  long long first = static_cast<long long>(std::floor(from / length));
  const long long last = static_cast<long long>(std::floor(to / length));
  if (last - first >= kAnimatorMaxPassesPerAdvance) {
    // Going from pass 0 to pass 20 keeps passes 5 to 20, which is 16. The first one kept is played
    // whole, so its start is included.
    first = last - kAnimatorMaxPassesPerAdvance + 1;
    include_from = true;
    from = double(first) * length;
  }
  for (long long pass = first; pass <= last; ++pass) {
    const double start = double(pass) * length;
    const double lo = pass == first ? from - start : 0.0;
    const double hi = pass == last ? to - start : length;
    const bool include_lo = pass == first ? include_from : true;
    for (const AnimationEvent& event : *events) {
      if (in_window(event.time, lo, hi, include_lo) && !SendEvent(layer, event)) return false;
    }
  }
  return true;
}

bool Animator::SendEvent(int layer, const AnimationEvent& event) {
  const Handle<Animator> self(this);
  // Read before the message goes out; a Play of the same state also changes it, so a restart ends
  // the old delivery too.
  const unsigned serial = layers_[layer].serial;
  const bool received = scene_object().SendMessage(event.functionName, event.stringParameter);
  if (self.IsNull()) return false;
  if (!received && !unreceived_[event.functionName]) {
    unreceived_[event.functionName] = true;
    engine().log().Warning("Animator on '{}': the event '{}' has no receiver",
                           scene_object().name(), event.functionName);
  }
  // The layer count is checked first because a receiver may have set a controller with fewer
  // layers.
  return layer < layerCount() && layers_[layer].serial == serial && !destroy_pending();
}

Transform* Animator::Target(const std::string& path) {
  if (path.empty()) return &transform();
  auto it = targets_.find(path);
  if (it != targets_.end()) {
    // A cached transform counts only while it is alive and still below this object; otherwise the
    // path is searched again. A miss is stored as a null handle, so a child added later is still
    // found.
    if (Transform* t = it->second.Get(); t != nullptr && t->IsChildOf(transform())) return t;
  }
  Transform* found = transform().Find(path);
  targets_[path] = Handle<Transform>(found);
  return found;
}

void Animator::Pose(const AnimationClip& clip, float clip_time) {
  for (const AnimationCurve& curve : clip.curves()) {
    Transform* target = Target(curve.path);
    if (target == nullptr) continue;
    const Vector4 v = curve.Evaluate(clip_time);
    switch (curve.property) {
      case AnimatedProperty::LocalPosition:
        target->set_localPosition({v.x, v.y, v.z});
        break;
      case AnimatedProperty::LocalRotation:
        // Curves hold rotations as x, y, z, w, but the Quaternion constructor takes w first.
        target->set_localRotation(Quaternion(v.w, v.x, v.y, v.z));
        break;
      case AnimatedProperty::LocalScale:
        target->set_localScale({v.x, v.y, v.z});
        break;
      case AnimatedProperty::MaterialFloat:
      case AnimatedProperty::MaterialColor:
        ApplyAnimatedMaterialValue(target->scene_object(), curve, v);
        break;
    }
  }
}

}  // namespace hearth::engine
