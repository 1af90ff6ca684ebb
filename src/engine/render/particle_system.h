#pragma once
// A particle system simulated on the CPU: emission at a constant rate while the system runs its
// duration (after the start delay; again and again when looping), each particle living its start
// lifetime. It advances in Update by the frame's scaled delta times the simulation speed, so
// under the engine's fixed clock the counts are exact and repeatable.
//
// The start values are constants: startLifetime and startLifetimeMultiplier name the same value
// (likewise the delay and emission rate), as a constant curve's multiplier is its value.
#include <vector>

#include "engine/component.h"
#include "engine/types.h"

namespace hearth::engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
  Vector3 position{0};
  Vector3 velocity{0};
  Color startColor{1, 1, 1, 1};
  float startSize = 1;
  float startLifetime = 1;
  float remainingLifetime = 1;
};

class ParticleSystem final : public Behaviour {
 public:
  struct MainModule {
    bool loop = true;
    float duration = 5;
    float startDelayMultiplier = 0;
    float startLifetimeMultiplier = 5;
    float simulationSpeed = 1;
    Color startColor{1, 1, 1, 1};
    float startSpeed = 5;
    float startSize = 1;
    int maxParticles = 1000;
    bool playOnAwake = true;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTimeMultiplier = 10;  // particles per second
  };

  explicit ParticleSystem(SceneObject& owner) : Behaviour(owner) {}

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }

  // Playing: started and not yet stopped with every particle gone. Emitting: within the
  // emission window of a playing system (a stopped one no longer emits).
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds of system time since the system started playing (the start delay included).
  float time() const { return static_cast<float>(time_); }

  // Starts, or resumes a paused system; a stopped system starts from its beginning.
  void Play();
  void Pause();
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every particle; a system that was still emitting goes on playing.
  void Clear();
  // Fast-forwards by `seconds` of system time in steps no longer than the engine's fixed step
  // (from the start when `restart`), then leaves the system paused there.
  void Simulate(float seconds, bool restart = true);
  // Advances a playing system by `seconds` of system time (Update does this).
  void Advance(float seconds);

  void Awake() override;
  void Update() override;

 private:
  // Jumps `seconds` ahead without stepping (Simulate's bound on very long spans).
  void SkipAhead(double seconds);
  void AgeParticles(float seconds);
  void Emit(float seconds);
  void EmitOne();
  double EmissionSecondsIn(double from, double to) const;

  MainModule main_;
  EmissionModule emission_;
  std::vector<Particle> particles_;
  double time_ = 0;
  double emit_carry_ = 0;  // fraction of a particle owed to the next step
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
};

}  // namespace hearth::engine
