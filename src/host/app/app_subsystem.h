#pragma once
// The application itself as a subsystem: ClientApp, asset names and the events of the Lua host, the
// preloader and the windows.
namespace hearth {

struct Subsystem;

const Subsystem& AppSubsystem();

}  // namespace hearth
