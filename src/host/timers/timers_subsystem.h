#pragma once
// The timers as a subsystem: TimerComponent with its registry entry, and TimerHelper.
namespace hearth {

struct Subsystem;

const Subsystem& TimersSubsystem();

}  // namespace hearth
