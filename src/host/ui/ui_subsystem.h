#pragma once
// The windows as a subsystem: UI logic, window lists, packages, native windows, the loading screen
// and toolkit helpers, with their registry entries and the escape key.
namespace hearth {

struct Subsystem;

const Subsystem& UiSubsystem();

}  // namespace hearth
