#pragma once
// The developer tools as a subsystem: the highest one, since they look at every other. They add
// no components or script classes; the player starts them from its options (host/devtools/
// devtools.h).
namespace hearth {

struct Subsystem;

const Subsystem& DevtoolsSubsystem();

}  // namespace hearth
