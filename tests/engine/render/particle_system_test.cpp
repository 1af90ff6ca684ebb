/*
 * Checks how many particles are alive, and whether the system plays and emits, at chosen frames of
 * a fixed-step run. A table of cases drives one test body, which applies a common setup, then the
 * case's own changes, then runs the engine up to each checkpoint, compares, and lets the
 * checkpoint act on the system. A frame is 0.02 s, so the expected counts can be worked out by
 * hand from rate, delay and lifetime. Two separate tests cover Simulate, waking and the start
 * values of particles.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

// The system of the counting cases: emits 10 a second for 2 s after a 0.5 s delay, each particle
// living 1 s.
void ParticleBaseSetup(ParticleSystem& ps) {
  // At 10 a second a particle is born every 0.1 s, or 5 frames. The first comes one interval after
  // the delay, at 0.6 s (frame 30), and with a life of 1 s the count levels off at 10.
  ps.main().loop = false;
  ps.main().duration = 2;
  ps.main().startDelayMultiplier = 0.5f;
  ps.main().startLifetimeMultiplier = 1;
  ps.emission().rateOverTimeMultiplier = 10;
}

struct Checkpoint {
  int frame;  // 50 frames a second
  int count;
  bool playing;
  bool emitting;
  // Two checkpoints may name the same frame: the second then sees the effect of this action before
  // any further frame has run.
  std::function<void(ParticleSystem&)> then = {};  // acts after the check
};

struct ParticleCase {
  const char* name;
  std::function<void(ParticleSystem&)> setup;
  std::vector<Checkpoint> checkpoints;
};

class ParticleCountTest : public EngineTest, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(ParticleCountTest, CountsOverFixedSteps) {
  auto& ps = engine().CreateObject("Sparks").AddComponent<ParticleSystem>();
  ParticleBaseSetup(ps);
  // Runs after the common setup so that the case's values win, as when the looping case turns loop
  // back on.
  GetParam().setup(ps);
  int frame = 0;
  for (const Checkpoint& c : GetParam().checkpoints) {
    // The frame counter carries over between checkpoints, so they must be listed in rising order.
    // A repeated frame number runs no frame.
    while (frame < c.frame) {
      engine().RunFrame();
      ++frame;
    }
    // Names the frame in a failure message, since the same three checks run for many checkpoints.
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(ps.particleCount(), c.count);
    EXPECT_EQ(ps.isPlaying(), c.playing);
    EXPECT_EQ(ps.isEmitting(), c.emitting);
    if (c.then) c.then(ps);
  }
}

// Stop can also take a behaviour argument, so this wrapper gives the checkpoints a plain callable
// for the form without one.
void ParticleStop(ParticleSystem& ps) {
  ps.Stop();
}

// At frame 150, 3.0 s, the non-looping system holds the particles born from 2.1 to 2.5 s, which is
// 5. The looping one holds those from 2.1 to 3.0 s, which is 10, so the start delay is not run
// again at the loop. Pausing freezes system time: paused at 1.5 s and resumed at frame 150, the
// system reaches its end at 2.5 s on frame 200. Case names become part of the test names, so they
// must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleCountTest,
    ::testing::Values(
        // Emits from 0.5 s to 2.5 s; the last particle, born at 2.5 s, dies at 3.5 s.
        ParticleCase{"non_looping",
                     [](ParticleSystem&) {},
                     {{0, 0, true, true},
                      {25, 0, true, true},
                      {30, 1, true, true},
                      {75, 10, true, true},
                      {124, 10, true, true},
                      {125, 10, true, false},
                      {150, 5, true, false},
                      {174, 1, true, false},
                      {175, 0, false, false},
                      {200, 0, false, false}}},
        ParticleCase{"looping",
                     [](ParticleSystem& ps) { ps.main().loop = true; },
                     {{75, 10, true, true}, {150, 10, true, true}, {500, 10, true, true}}},
        // Stopped at 2 s: no new particles, the last ones die 1 s later.
        ParticleCase{"stop_then_die_out",
                     [](ParticleSystem& ps) { ps.main().loop = true; },
                     {{100, 10, true, true, ParticleStop},
                      {100, 10, true, false},
                      {125, 5, true, false},
                      {149, 1, true, false},
                      {150, 0, false, false},
                      {200, 0, false, false}}},
        ParticleCase{"stop_and_clear",
                     [](ParticleSystem&) {},
                     {{100, 10, true, true,
                       [](ParticleSystem& ps) {
                         // Unlike a plain Stop, this removes the living particles too, so playing
                         // ends on the same frame and not 1 s later.
                         ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
                       }},
                      {100, 0, false, false},
                      {101, 0, false, false}}},
        // Clear removes what is there; emission goes on at the same pace.
        ParticleCase{"clear",
                     [](ParticleSystem&) {},
                     {{75, 10, true, true, [](ParticleSystem& ps) { ps.Clear(); }},
                      {75, 0, true, true},
                      {76, 0, true, true},
                      {80, 1, true, true},
                      {125, 10, true, false}}},
        // Twice as fast: the end at 2.5 s of system time comes at 1.25 s, the last death at
        // 1.75 s.
        ParticleCase{"simulation_speed_2",
                     [](ParticleSystem& ps) { ps.main().simulationSpeed = 2; },
                     {{50, 10, true, true},
                      {63, 10, true, false},
                      {75, 5, true, false},
                      {87, 1, true, false},
                      {88, 0, false, false}}},
        // Half the time scale: the same system time takes twice the frames.
        ParticleCase{"time_scale_half",
                     [](ParticleSystem& ps) { ps.engine().time().set_timeScale(0.5f); },
                     {{150, 10, true, true},
                      {249, 10, true, true},
                      {250, 10, true, false},
                      {349, 1, true, false},
                      {350, 0, false, false}}},
        ParticleCase{"max_particles",
                     [](ParticleSystem& ps) {
                       ps.main().maxParticles = 7;
                       // By frame 40 this rate would have given about 30 particles in the 0.3 s
                       // since the delay, so the count of 7 comes from the cap.
                       ps.emission().rateOverTimeMultiplier = 100;
                     },
                     {{40, 7, true, true}, {100, 7, true, true}}},
        ParticleCase{"emission_disabled",
                     [](ParticleSystem& ps) { ps.emission().enabled = false; },
                     {{75, 0, true, true}, {124, 0, true, true}, {125, 0, false, false}}},
        // Not started by waking; Play at 1 s runs the delay from then.
        ParticleCase{"play_later",
                     [](ParticleSystem& ps) { ps.Stop(); },
                     {{50, 0, false, false, [](ParticleSystem& ps) { ps.Play(); }},
                      {75, 0, true, true},
                      {80, 1, true, true}}},
        ParticleCase{"pause_and_resume",
                     [](ParticleSystem&) {},
                     {{75, 10, true, true, [](ParticleSystem& ps) { ps.Pause(); }},
                      {150, 10, false, false, [](ParticleSystem& ps) { ps.Play(); }},
                      {175, 10, true, true},
                      {200, 10, true, false},
                      {225, 5, true, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ParticleSimulateFastForwardsAndLeavesThePaused) {
  auto& ps = engine().CreateObject("Sparks").AddComponent<ParticleSystem>();
  ParticleBaseSetup(ps);
  ps.Simulate(1.5f);
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_TRUE(ps.isPaused());
  EXPECT_FALSE(ps.isPlaying());
  // The paused system must not age in these frames: 0.2 s more would take it past 1.6 s, where the
  // first particle dies.
  for (int i = 0; i < 10; ++i) engine().RunFrame();
  EXPECT_EQ(ps.particleCount(), 10);

  // On from there, and a restart begins again from nothing.
  ps.Simulate(1.5f, false);
  // Passing false continues from 1.5 s to 3.0 s, past the end of emission, leaving the 5 born from
  // 2.1 to 2.5 s.
  EXPECT_EQ(ps.particleCount(), 5);
  ps.Simulate(0.6f);
  // Without the false the run starts over, and 0.6 s is just long enough for the first birth.
  EXPECT_EQ(ps.particleCount(), 1);
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());

  // An absurd request stays bounded.
  ps.main().loop = true;
  ps.Simulate(1e9f);
  // A looping system stays at rate times lifetime, 10 x 1, however long it runs.
  EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(EngineTest, ParticleWakesPlayingOnlyWithPlayOnAwakeAndMovesWithStartValues) {
  SceneObject& inactive = engine().CreateObject("Later");
  // The component is added while the object is inactive so that playOnAwake can be cleared before
  // the system wakes.
  inactive.SetActive(false);
  auto& ps = inactive.AddComponent<ParticleSystem>();
  ps.main().playOnAwake = false;
  inactive.SetActive(true);
  EXPECT_FALSE(ps.isPlaying());

  SceneObject& shooter = engine().CreateObject("Shooter");
  shooter.transform().set_position({0, 1, 0});
  auto& jet = shooter.AddComponent<ParticleSystem>();
  jet.main().startSpeed = 2;
  jet.main().startColor = {1, 0, 0, 1};
  jet.emission().rateOverTimeMultiplier = 50;  // one a frame
  engine().RunFrame();
  ASSERT_EQ(jet.particleCount(), 1);
  EXPECT_EQ(jet.particles()[0].startColor, (Color{1, 0, 0, 1}));
  engine().RunFrame();
  ASSERT_EQ(jet.particleCount(), 2);
  // The older particle has moved for one frame: 2 units a second x 0.02 s = 0.04. Its height of 1
  // comes from the shooter's position.
  EXPECT_NEAR(jet.particles()[0].position.z, 0.04f, 1e-5);  // forward at 2 units a second
  EXPECT_NEAR(jet.particles()[0].position.y, 1.0f, 1e-5);
}

}  // namespace
}  // namespace hearth::engine::test
