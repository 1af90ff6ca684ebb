#pragma once
// The developer tools as a subsystem: the highest one, since they look at every other. It adds
// the in-game debugger window (`DebuggerComponent`, the registry's `Debugger`); the servers and
// the trace the player starts from its options (host/devtools/devtools.h).
namespace hearth {

struct Subsystem;

const Subsystem& DevtoolsSubsystem();

}  // namespace hearth
