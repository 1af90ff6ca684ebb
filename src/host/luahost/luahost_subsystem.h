#pragma once
// The Lua host as a subsystem: LuaComponent with its registry entry, and the script cipher's script
// face.
namespace hearth {

struct Subsystem;

const Subsystem& LuahostSubsystem();

}  // namespace hearth
