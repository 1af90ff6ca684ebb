#pragma once
// The game's networking as a subsystem: packets, headers, handlers and channel helpers.
namespace hearth {

struct Subsystem;

const Subsystem& NetSubsystem();

}  // namespace hearth
