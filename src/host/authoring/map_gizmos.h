#pragma once
// `hearth --gizmos`: the map markers draw their wire shapes into the engine's debug overlay
// (engine.Context<engine::DebugDraw>()) every frame, after the behaviours' Update, so a designer
// sees the map laid out once the renderer draws the overlay.
namespace hearth::engine {
class Engine;
}

namespace hearth {

// From the next frame on; a second call changes nothing.
void ShowMapGizmos(engine::Engine& engine);
bool MapGizmosShown(engine::Engine& engine);

}  // namespace hearth
