#include "tween/tweens.h"

#include <algorithm>

#include "engine/engine.h"

namespace hearth::tween {

namespace values {

float Distance(const engine::Quaternion& a, const engine::Quaternion& b) {
  const float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2 * std::acos(dot));
}

void Shift(engine::Quaternion& start, engine::Quaternion& end, std::int64_t offset) {
  const engine::Quaternion step = end * glm::inverse(start);
  const float angle = glm::angle(step) * static_cast<float>(offset);
  const engine::Quaternion turn = glm::angleAxis(angle, glm::axis(step));
  start = glm::normalize(turn * start);
  end = glm::normalize(turn * end);
}

}  // namespace values

Tweens::~Tweens() = default;

Tweens& Tweens::Of(engine::Engine& engine) {
  Tweens& tweens = engine.Context<Tweens>();
  if (!tweens.hooked_) {
    tweens.hooked_ = true;
    tweens.log_ = &engine.log();
    const engine::Time& time = engine.time();
    engine.AddFrameTick(
        [&tweens, &time] { tweens.Tick(time.deltaTime(), time.unscaledDeltaTime()); });
  }
  return tweens;
}

void Tweens::Tick(float scaled, float unscaled) {
  if (ticking_) return;
  ticking_ = true;
  ++busy_;
  // Tweens started by callbacks join at the end and run from the next tick; the list may grow
  // (and move its elements) under the loop, so it indexes afresh each time.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    if (tween->ended() || tween->paused()) continue;
    tween->Advance(tween->unscaled() ? unscaled : scaled);
  }
  ticking_ = false;
  --busy_;
  Compact();
}

int Tweens::KillAll(bool complete) {
  int killed = 0;
  ++busy_;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    if (tween->ended()) continue;
    tween->Kill(complete);
    ++killed;
  }
  --busy_;
  Compact();
  return killed;
}

int Tweens::active_count() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& tween) { return !tween->ended(); }));
}

void Tweens::Compact() {
  if (busy_ > 0) return;  // indexes stay put while a tick or KillAll walks the list
  std::erase_if(tweens_, [](const auto& tween) { return tween->ended(); });
}

}  // namespace hearth::tween
