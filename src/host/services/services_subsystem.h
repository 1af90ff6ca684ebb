#pragma once
// The services as a subsystem: web requests, downloads, CustomResourceComponent with its registry
// entry, localization helpers and XML records.
namespace hearth {

struct Subsystem;

const Subsystem& ServicesSubsystem();

}  // namespace hearth
