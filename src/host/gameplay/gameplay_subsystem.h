#pragma once
// The gameplay behaviours as a subsystem: the presentation behaviours designers attach to
// objects (ObjectShake).
namespace hearth {

struct Subsystem;

const Subsystem& GameplaySubsystem();

}  // namespace hearth
