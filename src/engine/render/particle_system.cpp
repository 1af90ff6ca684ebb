#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"

namespace hearth::engine {

namespace {
// Float sums of fixed steps land a hair off the grid (50 x 0.02f is 0.99999997); this slack
// keeps emission and death on the step where the exact arithmetic would put them.
constexpr double kParticleSlack = 1e-4;
// Simulate never takes more steps than this, whatever it is asked to cover.
constexpr double kParticleMaxSimulateSteps = 100000;
}  // namespace

void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    if (playing_) return;
  }
  if (playing_ && emitting_) return;
  // Stopped (or stopping with particles left): the emission starts again from the beginning.
  time_ = 0;
  emit_carry_ = 0;
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  emitting_ = false;
  paused_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Simulate(float seconds, bool restart) {
  if (restart) {
    particles_.clear();
    playing_ = false;
  }
  paused_ = false;
  if (!playing_) Play();
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    paused_ = playing_;
    return;
  }
  double step = engine().time().fixedDeltaTime();
  double left = seconds;
  if (left / step > kParticleMaxSimulateSteps) {
    const double tail = std::max(0.0f, main_.startLifetimeMultiplier) + 2 * step;
    if (left > tail) {
      SkipAhead(left - tail);
      left = tail;
    }
    // Particles that live longer than the bound allows are stepped coarser.
    step = std::max(step, left / kParticleMaxSimulateSteps);
  }
  while (left > kParticleSlack * step && playing_) {
    const double dt = std::min(step, left);
    Advance(static_cast<float>(dt));
    left -= dt;
  }
  paused_ = playing_;
}

void ParticleSystem::SkipAhead(double seconds) {
  // Every particle alive now is dead by then, and emission runs at a constant rate, so the
  // state after the skip depends only on the system time.
  particles_.clear();
  time_ += seconds;
  if (!main_.loop && time_ >= main_.startDelayMultiplier + std::max(0.0f, main_.duration)) {
    emitting_ = false;
    playing_ = false;
  }
}

void ParticleSystem::Advance(float seconds) {
  if (!playing_ || paused_ || !(seconds > 0) || !std::isfinite(seconds)) return;
  AgeParticles(seconds);
  if (emitting_) Emit(seconds);
  time_ += seconds;
  if (emitting_ && !main_.loop &&
      time_ + kParticleSlack >= main_.startDelayMultiplier + std::max(0.0f, main_.duration)) {
    emitting_ = false;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AgeParticles(float seconds) {
  for (Particle& p : particles_) {
    p.remainingLifetime -= seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_,
                [](const Particle& p) { return p.remainingLifetime <= kParticleSlack * 0.1; });
}

double ParticleSystem::EmissionSecondsIn(double from, double to) const {
  const double start = std::max(0.0f, main_.startDelayMultiplier);
  const double end =
      main_.loop ? std::numeric_limits<double>::infinity() : start + std::max(0.0f, main_.duration);
  return std::max(0.0, std::min(to, end) - std::max(from, start));
}

void ParticleSystem::Emit(float seconds) {
  if (!emission_.enabled) {
    emit_carry_ = 0;
    return;
  }
  const double rate = std::max(0.0f, emission_.rateOverTimeMultiplier);
  emit_carry_ += rate * EmissionSecondsIn(time_, time_ + seconds);
  const double due = std::floor(emit_carry_ + kParticleSlack);
  emit_carry_ -= due;
  const int cap = std::max(0, main_.maxParticles);
  for (double i = 0; i < due && particleCount() < cap; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Particle p;
  p.position = transform().position();
  p.velocity = transform().forward() * main_.startSpeed;
  p.startColor = main_.startColor;
  p.startSize = main_.startSize;
  p.startLifetime = main_.startLifetimeMultiplier;
  p.remainingLifetime = main_.startLifetimeMultiplier;
  // A particle without life is never seen.
  if (p.remainingLifetime > 0) particles_.push_back(p);
}

void ParticleSystem::Awake() {
  if (main_.playOnAwake) Play();
}

void ParticleSystem::Update() {
  Advance(engine().time().deltaTime() * std::max(0.0f, main_.simulationSpeed));
}

}  // namespace hearth::engine
