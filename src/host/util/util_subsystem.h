#pragma once
// The script utilities as a subsystem: math, colours, yields and engine extensions.
namespace hearth {

struct Subsystem;

const Subsystem& UtilSubsystem();

}  // namespace hearth
