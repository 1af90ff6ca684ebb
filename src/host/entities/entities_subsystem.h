#pragma once
// The entities as a subsystem: the script-bound, skeletal and default entity logics, the display
// helpers that show them, their effects and the trigger behaviours.
namespace hearth {

struct Subsystem;

const Subsystem& EntitiesSubsystem();

}  // namespace hearth
