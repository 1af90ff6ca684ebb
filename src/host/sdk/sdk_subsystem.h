#pragma once
// The platform SDK bridge as a subsystem: SDKComponent with its registry entry.
namespace hearth {

struct Subsystem;

const Subsystem& SdkSubsystem();

}  // namespace hearth
