#pragma once
// Map authoring as a subsystem: the map markers of scene files and templates
// (framework/map_edit), the preview stage (RolePlay, KeyPoint) and the markers' gizmos
// (`hearth --gizmos`, host/authoring/map_gizmos.h).
namespace hearth {

struct Subsystem;

const Subsystem& AuthoringSubsystem();

}  // namespace hearth
