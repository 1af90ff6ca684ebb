#pragma once
// The start-up chain as a subsystem: the procedures, the update settings and PreLoadComponent with
// its registry entry.
namespace hearth {

struct Subsystem;

const Subsystem& StartupSubsystem();

}  // namespace hearth
