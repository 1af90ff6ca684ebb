#pragma once
// Drives the engine's toolkit stage once per frame from the start scene: feeds the engine's
// touches (and the left mouse button as touch 0 while there are none) into the root, runs the
// root's tweens and every transition on unscaled time, and keeps the root as large as the
// screen. The engine's screen points have their origin at the bottom left; the toolkit's at the
// top left.
#include <map>
#include <string_view>

#include "engine/types.h"
#include "framework/core/framework_component.h"
#include "uikit/point.h"

namespace hearth::engine {
class Input;
}

namespace hearth::uikit {

class UiRoot;

class StageComponent final : public framework::FrameworkComponent {
 public:
  static constexpr std::string_view kTypeName = "UIStage";
  // The touch id the left mouse button plays.
  static constexpr int kMouseTouchId = 0;

  explicit StageComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}
  std::string_view type_name() const override { return kTypeName; }

  // An engine screen point (pixels, origin bottom left) as a toolkit screen point.
  static Point ToolkitScreenPoint(engine::Engine& engine, engine::Vector2 point);

  void Update() override;

 private:
  void FeedTouches(UiRoot& root, const engine::Input& input);
  void EndVanishedTouches(UiRoot& root, const engine::Input& input);
  void FeedMouse(UiRoot& root, const engine::Input& input);

  std::map<int, Point> touches_;  // the touches the root knows as down, at their last point
  bool mouse_down_ = false;
  Point mouse_point_;
};

}  // namespace hearth::uikit
