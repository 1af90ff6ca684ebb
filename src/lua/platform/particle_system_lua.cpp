/*
 * Lets scripts control a particle system and edit its settings in place. Reading `ps.main` or
 * `ps.emission` builds a small view holding a handle to the system, and the view's properties go
 * through that handle to the live module whenever they are read or written. Two views of the same
 * system therefore see each other's changes. The getters and setters are generated from member
 * pointers, and one table gives the start values a second script name. Playback calls go straight
 * to the system, with defaults filled in here where Stop and Simulate are called with fewer
 * arguments.
 */
#include <optional>

#include "engine/render/particle_system.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Color;
using engine::Handle;
using engine::ParticleSystem;
using engine::ParticleSystemStopBehavior;

// What `ps.main` and `ps.emission` give scripts: a view that reads and writes the system's own
// module, so `ps.main.startColor = c` changes the system (a copy of the module would not).
struct ParticleMainModuleView {
  // The view stores the handle and no module address, so it keeps no reference into the system
  // between script accesses.
  Handle<ParticleSystem> system;
  // Returns a non-const reference from a const method: the view is constant while the module
  // behind it is not, which is what lets the setters below take a const view and still write.
  ParticleSystem::MainModule& module() const { return system->main(); }
};
struct ParticleEmissionModuleView {
  // Same arrangement as the main view, with its own type so that the emission properties register
  // on a separate script class.
  Handle<ParticleSystem> system;
  ParticleSystem::EmissionModule& module() const { return system->emission(); }
};

// A read-write property of a module member.
template <class View, class Module, class M>
auto ParticleGetter(M Module::*member) {
  // The lambda captures which member to read, not where it lies, so one registered getter serves
  // every system. Callers name View themselves and the rest is deduced: for `&Main::loop`, Module
  // is Main and M is the type of loop. The value is returned as a copy.
  return [member](const View& v) { return v.module().*member; };
}
// Counterpart of ParticleGetter. M also fixes the parameter type, so the value a script assigns
// has to arrive as the member's own type.
template <class View, class Module, class M>
auto ParticleSetter(M Module::*member) {
  // Stores the value as it comes, with no range check here; a limit on something like maxParticles
  // has to come from the system itself.
  return [member](const View& v, M value) { v.module().*member = value; };
}

void RegisterMainModule(State& state) {
  using Main = ParticleSystem::MainModule;
  using V = ParticleMainModuleView;
  // Registered as a value class because what scripts hold is the view. The class object is kept in
  // a named variable so the alias loop below can go on adding properties to it.
  ValueClass<V> cls(state, "MainModule", "The main settings of a particle system (ps.main)");
  cls.Property("loop", ParticleGetter<V>(&Main::loop), ParticleSetter<V>(&Main::loop),
               "whether emission starts over after each duration")
      .Property("duration", ParticleGetter<V>(&Main::duration), ParticleSetter<V>(&Main::duration),
                "seconds of one emission cycle")
      .Property("simulationSpeed", ParticleGetter<V>(&Main::simulationSpeed),
                ParticleSetter<V>(&Main::simulationSpeed), "system seconds per scaled second")
      .Property("startColor", ParticleGetter<V>(&Main::startColor),
                ParticleSetter<V>(&Main::startColor), "colour of new particles")
      .Property("maxParticles", ParticleGetter<V>(&Main::maxParticles),
                ParticleSetter<V>(&Main::maxParticles), "the most particles alive at once")
      .Property("playOnAwake", ParticleGetter<V>(&Main::playOnAwake),
                ParticleSetter<V>(&Main::playOnAwake), "whether it plays when it wakes");
  // The start values are constants: the plain name and the multiplier are the same value.
  struct Alias {
    // Both names point at string literals, which live as long as the program.
    const char* plain;
    const char* multiplier;
    // A float member pointer, so this table can only carry settings stored as a single float;
    // startColor is registered separately above.
    float Main::*member;
    const char* description;
  };
  // Four rows give eight properties. The C++ members are not named alike: the delay and lifetime
  // rows use members ending in Multiplier, the speed and size rows use the plain ones.
  static constexpr Alias kAliases[] = {
      {"startDelay", "startDelayMultiplier", &Main::startDelayMultiplier,
       "seconds before the first emission"},
      {"startLifetime", "startLifetimeMultiplier", &Main::startLifetimeMultiplier,
       "seconds a new particle lives"},
      {"startSpeed", "startSpeedMultiplier", &Main::startSpeed,
       "speed of new particles along the object's forward"},
      {"startSize", "startSizeMultiplier", &Main::startSize, "size of new particles"},
  };
  for (const Alias& a : kAliases) {
    for (const char* name : {a.plain, a.multiplier}) {
      // Both names of a row get accessors for the same member, so after `ps.main.startSpeed = 3`
      // reading `ps.main.startSpeedMultiplier` also gives 3. Writing the second name replaces the
      // value; it does not multiply it.
      cls.Property(name, ParticleGetter<V>(a.member), ParticleSetter<V>(a.member), a.description);
    }
  }
}

void RegisterEmissionModule(State& state) {
  using Emission = ParticleSystem::EmissionModule;
  using V = ParticleEmissionModuleView;
  ValueClass<V> cls(state, "EmissionModule", "How a particle system emits (ps.emission)");
  cls.Property("enabled", ParticleGetter<V>(&Emission::enabled),
               ParticleSetter<V>(&Emission::enabled), "whether it emits at all");
  // One member under two names again, so setting the multiplier to 10 makes the rate 10 whatever
  // it was before.
  for (const char* name : {"rateOverTime", "rateOverTimeMultiplier"}) {
    cls.Property(name, ParticleGetter<V>(&Emission::rateOverTimeMultiplier),
                 ParticleSetter<V>(&Emission::rateOverTimeMultiplier), "particles per second");
  }
}

void RegisterParticleSystemClass(State& state) {
  // main and emission have getters and no setters: settings change through the view's properties,
  // not by assigning a whole module.
  Class<ParticleSystem>(state, "ParticleSystem", "Particles emitted and aged on the engine's clock")
      .Base<engine::Behaviour>()
      .Property(
          "main", [](const ParticleSystem& ps) { return ParticleMainModuleView{Handle(&ps)}; },
          "the main settings, read and written in place")
      .Property(
          "emission",
          [](const ParticleSystem& ps) { return ParticleEmissionModuleView{Handle(&ps)}; },
          "the emission settings, read and written in place")
      .Property("isPlaying", &ParticleSystem::isPlaying,
                "playing: started, not paused, with emission or particles left")
      .Property("isEmitting", &ParticleSystem::isEmitting, "playing and still emitting")
      .Property("isPaused", &ParticleSystem::isPaused, "paused by Pause or Simulate")
      .Property("isStopped", &ParticleSystem::isStopped, "neither playing nor paused")
      .Property("particleCount", &ParticleSystem::particleCount, "particles alive now")
      .Property("time", &ParticleSystem::time, "system seconds since it started playing")
      .Method("Play", &ParticleSystem::Play,
              "starts, or resumes a paused system; a stopped one starts from its beginning")
      .Method("Pause", &ParticleSystem::Pause, "holds the system and its particles as they are")
      .Method(
          "Stop",
          [](ParticleSystem& ps, std::optional<bool> with_children,
             std::optional<ParticleSystemStopBehavior> behavior) {
            (void)with_children;  // a system has no child systems of its own here
            // With no behaviour given, particles already alive are left to age out. Clearing them
            // at once needs the second argument, so a script must fill the withChildren place
            // first.
            ps.Stop(behavior.value_or(ParticleSystemStopBehavior::StopEmitting));
          },
          {"withChildren = true", "stopBehavior = ParticleSystemStopBehavior.StopEmitting"},
          "stops emitting; the particles left die out (or go at once with StopEmittingAndClear)")
      .Method("Clear", &ParticleSystem::Clear, "removes every particle")
      .Method(
          "Simulate",
          [](ParticleSystem& ps, float seconds, std::optional<bool> with_children,
             std::optional<bool> restart) {
            (void)with_children;
            // Restart defaults to true, so `ps:Simulate(2)` shows the system 2 seconds from its
            // beginning. To step on from the current state, pass false in third place, as in
            // `ps:Simulate(0.5, true, false)`.
            ps.Simulate(seconds, restart.value_or(true));
          },
          {"t", "withChildren = true", "restart = true"},
          "fast-forwards by t seconds in fixed steps (from the start when restart), then pauses");
}
}  // namespace

// The engine is not used: what scripts do here reaches a system through the object they call on or
// through a view's handle.
void RegisterParticleSystem(State& state, engine::Engine&) {
  Enum<ParticleSystemStopBehavior>(
      state, "ParticleSystemStopBehavior",
      {{"StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear},
       {"StopEmitting", ParticleSystemStopBehavior::StopEmitting}},
      "What Stop does with the particles alive");
  RegisterMainModule(state);
  RegisterEmissionModule(state);
  RegisterParticleSystemClass(state);
}

}  // namespace hearth::lua::platform
