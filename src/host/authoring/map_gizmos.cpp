#include "host/authoring/map_gizmos.h"

#include <vector>

#include "engine/engine.h"
#include "engine/render/debug_draw.h"
#include "framework/map_edit/map_markers.h"

namespace hearth {

namespace {
struct MapGizmoState {
  bool shown = false;
  std::size_t drawn = 0;  // the overlay's size right after the last pass
  engine::DebugDraw::Line last{};
};

bool SameGizmoLine(const engine::DebugDraw::Line& a, const engine::DebugDraw::Line& b) {
  return a.from == b.from && a.to == b.to && a.color.r == b.color.r && a.color.g == b.color.g &&
         a.color.b == b.color.b && a.color.a == b.color.a;
}

// The last pass's lines still in the overlay mean nothing drew and cleared it (a headless run):
// they go, so that the list does not grow frame after frame; lines others added since stay.
void DropUndrawnGizmos(engine::DebugDraw& draw, MapGizmoState& state) {
  const auto& lines = draw.lines();
  if (state.drawn == 0 || lines.size() < state.drawn ||
      !SameGizmoLine(lines[state.drawn - 1], state.last)) {
    return;
  }
  const std::vector<engine::DebugDraw::Line> later(lines.begin() + state.drawn, lines.end());
  draw.Clear();
  for (const auto& line : later) draw.AddLine(line.from, line.to, line.color);
}
}  // namespace

void ShowMapGizmos(engine::Engine& engine) {
  MapGizmoState& state = engine.Context<MapGizmoState>();
  if (state.shown) return;
  state.shown = true;
  engine.AddFrameTick([&engine, &state] {
    engine::DebugDraw& draw = engine.Context<engine::DebugDraw>();
    DropUndrawnGizmos(draw, state);
    framework::DrawMapGizmos(engine, draw);
    state.drawn = draw.lines().size();
    if (state.drawn > 0) state.last = draw.lines().back();
  });
}

bool MapGizmosShown(engine::Engine& engine) {
  return engine.Context<MapGizmoState>().shown;
}

}  // namespace hearth
