#include "host/authoring/map_gizmos.h"

#include "engine/engine.h"
#include "engine/render/debug_draw.h"
#include "framework/map_edit/map_markers.h"

namespace hearth {

namespace {
struct MapGizmoState {
  bool shown = false;
};
}  // namespace

void ShowMapGizmos(engine::Engine& engine) {
  MapGizmoState& state = engine.Context<MapGizmoState>();
  if (state.shown) return;
  state.shown = true;
  engine.AddFrameTick(
      [&engine] { framework::DrawMapGizmos(engine, engine.Context<engine::DebugDraw>()); });
}

bool MapGizmosShown(engine::Engine& engine) {
  return engine.Context<MapGizmoState>().shown;
}

}  // namespace hearth
