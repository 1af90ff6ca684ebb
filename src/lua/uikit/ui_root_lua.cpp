/*
 * Gives scripts the UI root of the game's stage: its scale to the screen, its touch and focus
 * state, and touch capture and dragging. RegisterUiRoot creates the class and passes it to
 * AddScale and AddTouches, which add the members. It adds no constructor; scripts get the root
 * from the static property inst. The lambdas behind inst and SetContentScaleFactor hold the engine
 * by reference, so it must outlive the class's use by scripts.
 */
#include <any>
#include <optional>

#include "engine/types.h"
#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/stage.h"
#include "uikit/ui_root.h"

namespace hearth::lua::uikit {

namespace {
namespace kit = hearth::uikit;
using kit::Point;
using kit::UiObject;
using kit::UiRoot;

// The root must already be owned by a shared_ptr, or shared_from_this throws. The static cast
// makes no check and relies on the stage's root being a UiRoot.
std::shared_ptr<UiRoot> RootOf(engine::Engine& engine) {
  return std::static_pointer_cast<UiRoot>(kit::Stage::Of(engine).root().shared_from_this());
}

// Read afresh on each call, so a scale is computed from the screen size at that moment.
Point ScreenSize(engine::Engine& engine) {
  return {static_cast<float>(engine.screen().width()),
          static_cast<float>(engine.screen().height())};
}

void AddScale(Class<UiRoot>& cls, engine::Engine& engine) {
  cls.StaticProperty(
         "inst", [&engine] { return RootOf(engine); }, "the UI root of the game's stage")
      .Property("contentScaleFactor", &UiRoot::content_scale_factor, "screen pixels per UI unit")
      .Method(
          "SetContentScaleFactor",
          [&engine](UiRoot& root, float width, float height,
                    std::optional<kit::ScreenMatchMode> mode) {
            // A mode left out or given as nil means MatchWidthOrHeight.
            root.SetContentScale({width, height}, ScreenSize(engine),
                                 mode.value_or(kit::ScreenMatchMode::MatchWidthOrHeight));
          },
          {"designWidth", "designHeight", "ScreenMatchMode"},
          "fits the design to the screen; the root becomes the screen in UI units")
      .Method(
          "ScreenToRoot",
          [](const UiRoot& root, float x, float y) {
            Point p = root.ScreenToRoot({x, y});
            return engine::Vector2(p.x, p.y);
          },
          {"x", "y"}, "Vector2: toolkit screen pixels (origin top left) in UI units");
}

void AddTouches(Class<UiRoot>& cls) {
  cls.Property("touchTarget", &UiRoot::touch_target, "the object under the latest touch, or nil")
      .Property("touchOnUi", &UiRoot::touch_on_ui,
                "true when the latest touch met an object other than the root")
      .Property("focus", &UiRoot::focus, "the object that last asked for focus, or nil")
      .Property("dragged", &UiRoot::dragged, "the object being dragged, or nil")
      .Method(
          "TouchPosition",
          [](const UiRoot& root, int touchId) -> std::optional<engine::Vector2> {
            Point p;
            // The result decides, not the point: (0, 0) is a valid position, so a touch that is
            // not down must come back as nil.
            if (!root.TouchPosition(touchId, p)) return std::nullopt;
            return engine::Vector2(p.x, p.y);
          },
          {"touchId"}, "Vector2 in UI-root coordinates, or nil when it is not down")
      .Method("IsTouchDown", &UiRoot::touch_down, {"touchId"})
      .Method(
          "HitTest",
          [](UiRoot& root, float x, float y) {
            // The handle makes the result cross by HandleStack: an empty one becomes nil, and the
            // stage is not asked to keep the object.
            return kit::UiHandle<UiObject>(root.HitTestAt({x, y}));
          },
          {"x", "y"}, "the object at a UI-root point (the root when nothing else)")
      .Method(
          "CaptureTouch",
          [](UiRoot& root, UiObject& object, int touchId) {
            // The object is taken by reference, so nil raises an argument error and a disposed
            // object a disposed error before this runs; the argument stays pinned during the call.
            return root.CaptureTouch(object, touchId);
          },
          {"object", "touchId"},
          "false when the touch is not down: the object hears its moves and end wherever it goes")
      .Method(
          "ReleaseTouch",
          [](UiRoot& root, UiObject& object, int touchId) { root.ReleaseTouch(object, touchId); },
          {"object", "touchId"})
      .Method(
          "StartDrag",
          [](UiRoot& root, UiObject& object, int touchId, std::any data) {
            // The data travels as a std::any, so this binding sets no type for it; whoever takes
            // it out must know what was put in.
            return root.StartDrag(object, touchId, std::move(data));
          },
          {"object", "touchId", "data"},
          "false when the touch is not down or the object is not under the root")
      .Method("CancelDrag", &UiRoot::CancelDrag, "ends a drag without a drop");
}

}  // namespace

void RegisterUiRoot(State& state, engine::Engine& engine) {
  auto cls = ToolkitClass<UiRoot, kit::UiComponent>(
      state, "UiRoot",
      "The top of the UI tree: fits the design resolution to the screen, finds what a touch "
      "hits and turns touches into touch, click and drag events");
  AddScale(cls, engine);
  AddTouches(cls);
}

}  // namespace hearth::lua::uikit
