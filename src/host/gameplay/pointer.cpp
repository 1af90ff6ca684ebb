/*
 * Reduces touch and mouse input to one pointer and tests whether a position lies over the UI. Read
 * prefers the first touch and falls back to the primary mouse button; OverUi works on any position
 * passed to it.
 */
#include "host/gameplay/pointer.h"

#include "engine/input.h"
#include "uikit/stage.h"
#include "uikit/stage_component.h"

namespace hearth {

GameplayPointer GameplayPointer::Read(engine::Engine& engine) {
  const engine::Input& input = engine.input();
  GameplayPointer pointer;
  if (input.touchCount() > 0) {
    const engine::Touch touch = input.GetTouch(0);
    pointer.pressed = touch.phase == engine::TouchPhase::Began;
    // A touch is still listed in the frame it ends or is cancelled, so its phase, not its
    // presence, decides held.
    pointer.held =
        touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
    pointer.position = {touch.position, 0};
    return pointer;
  }
  pointer.pressed = input.GetMouseButtonDown(0);
  pointer.held = input.GetMouseButton(0);
  pointer.position = input.mousePosition();
  return pointer;
}

bool GameplayPointer::OverUi(engine::Engine& engine, engine::Vector3 position) {
  uikit::UiRoot& root = uikit::Stage::Of(engine).root();
  // Two conversions are needed before the hit test: engine screen position to toolkit screen
  // point, then to the root's own coordinates.
  const uikit::Point screen =
      uikit::StageComponent::ToolkitScreenPoint(engine, {position.x, position.y});
  const auto hit = root.HitTestAt(root.ScreenToRoot(screen));
  return hit && hit.get() != &root;
}

}  // namespace hearth
