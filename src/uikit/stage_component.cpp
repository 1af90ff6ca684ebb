#include "uikit/stage_component.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/profiler.h"
#include "uikit/stage.h"

namespace hearth::uikit {

Point StageComponent::ToolkitScreenPoint(engine::Engine& engine, engine::Vector2 point) {
  return {point.x, static_cast<float>(engine.screen().height()) - point.y};
}

void StageComponent::Update() {
  engine::ProfileScope profile_scope(engine().profiler(), "UI toolkit", "ui");
  Stage& stage = Stage::Of(engine());
  UiRoot& root = stage.root();
  const auto& screen = engine().screen();
  root.SetScreenSize({static_cast<float>(screen.width()), static_cast<float>(screen.height())});
  const engine::Input& input = engine().input();
  FeedTouches(root, input);
  EndVanishedTouches(root, input);
  FeedMouse(root, input);
  const float seconds = engine().time().unscaledDeltaTime();
  root.AdvanceTweens(seconds);
  root.AdvanceTransitions(seconds);
  stage.PruneLoose();
}

void StageComponent::FeedTouches(UiRoot& root, const engine::Input& input) {
  for (const engine::Touch& touch : input.touches()) {
    const Point point = ToolkitScreenPoint(engine(), touch.position);
    const int id = touch.fingerId;
    auto known = touches_.find(id);
    if (known == touches_.end() || touch.phase == engine::TouchPhase::Began) {
      if (known != touches_.end()) root.TouchEnd(id, known->second);
      root.TouchBegin(id, point);
      touches_[id] = point;
    } else if (known->second != point) {
      root.TouchMove(id, point);
      known->second = point;
    }
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
      root.TouchEnd(id, point);
      touches_.erase(id);
    }
  }
}

void StageComponent::EndVanishedTouches(UiRoot& root, const engine::Input& input) {
  for (auto it = touches_.begin(); it != touches_.end();) {
    const auto& live = input.touches();
    const int id = it->first;
    bool present = std::any_of(live.begin(), live.end(),
                               [id](const engine::Touch& touch) { return touch.fingerId == id; });
    if (present) {
      ++it;
      continue;
    }
    Point last = it->second;
    it = touches_.erase(it);
    root.TouchEnd(id, last);
  }
}

void StageComponent::FeedMouse(UiRoot& root, const engine::Input& input) {
  const bool held = input.GetMouseButton(0);
  const bool pressed = input.GetMouseButtonDown(0);
  const engine::Vector3 position = input.mousePosition();
  const Point point = ToolkitScreenPoint(engine(), {position.x, position.y});
  if (input.touchCount() > 0) {
    // Real touches win; a press of the mouse that was going on ends where it was.
    if (mouse_down_) root.TouchEnd(kMouseTouchId, mouse_point_);
    mouse_down_ = false;
    return;
  }
  if (!mouse_down_ && (held || pressed)) {
    root.TouchBegin(kMouseTouchId, point);
    mouse_down_ = true;
  } else if (mouse_down_ && held && point != mouse_point_) {
    root.TouchMove(kMouseTouchId, point);
  }
  mouse_point_ = point;
  // A press and release within one frame still makes a click.
  if (mouse_down_ && !held) {
    mouse_down_ = false;
    root.TouchEnd(kMouseTouchId, point);
  }
}

}  // namespace hearth::uikit
