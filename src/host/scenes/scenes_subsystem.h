#pragma once
// Scenes as a subsystem: the scene the game considers active.
namespace hearth {

struct Subsystem;

const Subsystem& ScenesSubsystem();

}  // namespace hearth
