#pragma once
// The gameplay behaviours as a subsystem: the presentation, control and camera behaviours
// designers attach to objects (docs/gameplay.md), and the timeline's slow-motion clips.
namespace hearth {

struct Subsystem;

const Subsystem& GameplaySubsystem();

}  // namespace hearth
