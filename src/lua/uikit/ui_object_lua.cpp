#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "engine/types.h"
#include "lua/uikit/event_names.h"
#include "lua/uikit/script_listener.h"
#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/stage.h"
#include "uikit/ui_component.h"

namespace hearth::lua::uikit {

namespace {
namespace kit = hearth::uikit;
using kit::Point;
using kit::TweenProperty;
using kit::UiObject;
using kit::UiTween;
using Listener = ScriptListener::Function;

engine::Vector2 ToVector(Point p) {
  return {p.x, p.y};
}
Point ToPoint(const engine::Vector2& v) {
  return {v.x, v.y};
}

std::shared_ptr<kit::UiComponent> ParentOf(UiObject& o) {
  if (o.parent() == nullptr) return nullptr;
  return std::static_pointer_cast<kit::UiComponent>(o.parent()->shared_from_this());
}

std::shared_ptr<kit::UiRoot> RootOf(UiObject& o) {
  kit::UiRoot* root = o.root();
  if (root == nullptr) return nullptr;
  return std::static_pointer_cast<kit::UiRoot>(root->shared_from_this());
}

void AddPlacement(Class<UiObject>& cls) {
  cls.Property(
         "x", [](const UiObject& o) { return o.position().x; },
         [](UiObject& o, float x) {
           o.set_position({x, o.position().y});
         },
         "in the parent")
      .Property(
          "y", [](const UiObject& o) { return o.position().y; },
          [](UiObject& o, float y) {
            o.set_position({o.position().x, y});
          },
          "in the parent (grows downwards)")
      .Property(
          "position", [](const UiObject& o) { return ToVector(o.position()); },
          [](UiObject& o, const engine::Vector2& p) { o.set_position(ToPoint(p)); },
          "x and y as a Vector2")
      .Property(
          "width", [](const UiObject& o) { return o.size().x; },
          [](UiObject& o, float w) {
            o.set_size({w, o.size().y});
          },
          "in UI units")
      .Property(
          "height", [](const UiObject& o) { return o.size().y; },
          [](UiObject& o, float h) {
            o.set_size({o.size().x, h});
          },
          "in UI units")
      .Property(
          "size", [](const UiObject& o) { return ToVector(o.size()); },
          [](UiObject& o, const engine::Vector2& s) { o.set_size(ToPoint(s)); },
          "width and height as a Vector2")
      .Property(
          "pivotX", [](const UiObject& o) { return o.pivot().x; },
          [](UiObject& o, float x) {
            o.set_pivot({x, o.pivot().y}, o.pivot_as_anchor());
          },
          "the pivot as a fraction of the width")
      .Property(
          "pivotY", [](const UiObject& o) { return o.pivot().y; },
          [](UiObject& o, float y) {
            o.set_pivot({o.pivot().x, y}, o.pivot_as_anchor());
          },
          "the pivot as a fraction of the height")
      .Property("pivotAsAnchor", &UiObject::pivot_as_anchor,
                "whether the pivot is the point placed at x, y (set with SetPivot)")
      .Property(
          "scaleX", [](const UiObject& o) { return o.scale().x; },
          [](UiObject& o, float x) {
            o.set_scale({x, o.scale().y});
          },
          "around the pivot")
      .Property(
          "scaleY", [](const UiObject& o) { return o.scale().y; },
          [](UiObject& o, float y) {
            o.set_scale({o.scale().x, y});
          },
          "around the pivot")
      .Property("rotation", &UiObject::rotation, &UiObject::set_rotation,
                "degrees, clockwise, around the pivot")
      .Method("SetPosition",
              [](UiObject& o, float x, float y) {
                o.set_position({x, y});
              },
              {"x", "y"})
      .Method("SetSize",
              [](UiObject& o, float w, float h) {
                o.set_size({w, h});
              },
              {"width", "height"})
      .Method(
          "SetPivot",
          [](UiObject& o, float x, float y, std::optional<bool> asAnchor) {
            o.set_pivot({x, y}, asAnchor.value_or(false));
          },
          {"x", "y", "asAnchor = false"}, "fractions of the size")
      .Method("SetScale",
              [](UiObject& o, float x, float y) {
                o.set_scale({x, y});
              },
              {"x", "y"})
      .Method(
          "RootToLocal",
          [](const UiObject& o, float x, float y) {
            return ToVector(o.TopToLocal({x, y}));
          },
          {"x", "y"}, "Vector2: a point of the UI root in this object's coordinates")
      .Method(
          "LocalToRoot",
          [](const UiObject& o, float x, float y) {
            return ToVector(o.LocalToTop({x, y}));
          },
          {"x", "y"}, "Vector2: a point of this object in UI-root coordinates");
}

void AddLook(Class<UiObject>& cls) {
  cls.Property(
         "name", &UiObject::name, [](UiObject& o, const std::string& name) { o.set_name(name); },
         "for lookup by name")
      .Property("alpha", &UiObject::alpha, &UiObject::set_alpha, "kept within 0..1")
      .Property("visible", &UiObject::visible, &UiObject::set_visible, "")
      .Property("touchable", &UiObject::touchable, &UiObject::set_touchable,
                "whether touches can hit it (and its children)")
      .Property("draggable", &UiObject::draggable, &UiObject::set_draggable,
                "whether a touch that moves on it drags it")
      .Property("sortingOrder", &UiObject::sorting_order, &UiObject::set_sorting_order,
                "higher draws in front of its siblings")
      .Property(
          "data", [](UiObject& o) -> const std::any& { return o.data(); },
          [](UiObject& o, std::any data) { o.set_data(std::move(data)); }, "any script value")
      .Property(
          "parent", [](UiObject& o) { return kit::UiHandle<kit::UiComponent>(ParentOf(o)); },
          "the container, or nil")
      .Property(
          "root", [](UiObject& o) { return kit::UiHandle<kit::UiRoot>(RootOf(o)); },
          "the UI root it is under, or nil");
}

void AddListeners(Class<UiObject>& cls, engine::Engine& engine) {
  cls.Method(
         "AddEventListener",
         [&engine](UiObject& o, std::string_view event, Listener listener) {
           return o.AddListener(ToolkitEventName(event),
                                ScriptListener(std::move(listener), engine.log()));
         },
         {"event", "function(event)"},
         "id: \"click\", \"touchBegin\", \"touchMove\", \"touchEnd\", \"dragStart\", \"dragMove\", "
         "\"dragEnd\", \"drop\" or a name of the script's own")
      .Method(
          "SetEventListener",
          [&engine](UiObject& o, std::string_view event, Listener listener) {
            return o.SetListener(ToolkitEventName(event),
                                 ScriptListener(std::move(listener), engine.log()));
          },
          {"event", "function(event)"}, "id: replaces every listener of the event")
      .Method(
          "RemoveEventListener",
          [](UiObject& o, std::string_view event, const Listener& listener) {
            return o.RemoveListeners(ToolkitEventName(event), [&listener](const auto& l) {
              return ScriptListener::Calls(l, listener);
            }) > 0;
          },
          {"event", "function"}, "true when that function was listening")
      .Method(
          "RemoveEventListener",
          [](UiObject& o, std::string_view event, UiObject::ListenerId id) {
            return o.RemoveListener(ToolkitEventName(event), id);
          },
          {"event", "id"}, "true when the listener of that id was there")
      .Method(
          "ClearEventListeners",
          [](UiObject& o, std::optional<std::string> event) {
            if (event) {
              o.ClearListeners(ToolkitEventName(*event));
            } else {
              o.ClearAllListeners();
            }
          },
          {"event"}, "of one event, or of every event")
      .Method(
          "HasEventListener",
          [](const UiObject& o, std::string_view event) {
            return o.HasListener(ToolkitEventName(event));
          },
          {"event"}, "true when something listens")
      .Method(
          "DispatchEvent",
          [](UiObject& o, std::string_view event, std::any data) {
            kit::UiEvent e;
            e.type = std::string(ToolkitEventName(event));
            e.target = o.weak_from_this();
            e.data = std::move(data);
            o.Dispatch(e);
            return e.stopped;
          },
          {"event", "data"}, "stopped: runs this object's listeners")
      .Method(
          "BubbleEvent",
          [](UiObject& o, std::string_view event, std::any data) {
            kit::UiEvent e;
            e.type = std::string(ToolkitEventName(event));
            e.target = o.weak_from_this();
            e.data = std::move(data);
            o.Bubble(e);
            return e.stopped;
          },
          {"event", "data"}, "stopped: here, then up the containers until stopped");
}

void AddLifecycle(Class<UiObject>& cls, engine::Engine& engine) {
  cls.Method("RequestFocus", &UiObject::RequestFocus, "makes it the root's focused object")
      .Method("MakeFullScreen", &UiObject::MakeFullScreen,
              "places it at the root's origin with the root's size")
      .Method("Dispose", &UiObject::Dispose,
              "removes it from its container and ends it; every handle reports IsNull")
      .Method(
          "RemoveFromParent",
          [&engine](UiObject& o) {
            auto self = o.weak_from_this().lock();
            if (o.parent() != nullptr) o.parent()->RemoveChild(o);
            kit::Stage::Of(engine).KeepLoose(self);
          },
          "leaves its container without being disposed");
}

std::shared_ptr<UiTween> StartTween(engine::Engine& engine, UiObject& o, TweenProperty property,
                                    Point end, float duration) {
  return kit::Stage::Of(engine).root().Tween(o, property, end, duration);
}

void AddTweens(Class<UiObject>& cls, engine::Engine& engine) {
  cls.Method("TweenMoveX",
             [&engine](UiObject& o, float x, float duration) {
               return StartTween(engine, o, TweenProperty::X, {x, 0}, duration);
             },
             {"x", "duration"})
      .Method("TweenMoveY",
              [&engine](UiObject& o, float y, float duration) {
                return StartTween(engine, o, TweenProperty::Y, {0, y}, duration);
              },
              {"y", "duration"})
      .Method("TweenScale",
              [&engine](UiObject& o, const engine::Vector2& scale, float duration) {
                return StartTween(engine, o, TweenProperty::Scale, ToPoint(scale), duration);
              },
              {"Vector2", "duration"})
      .Method("TweenFade",
              [&engine](UiObject& o, float alpha, float duration) {
                return StartTween(engine, o, TweenProperty::Alpha, {alpha, 0}, duration);
              },
              {"alpha", "duration"})
      .Method(
          "KillTweens",
          [&engine](UiObject& o, std::optional<bool> complete) {
            kit::Stage::Of(engine).root().KillTweens(o, complete.value_or(false));
          },
          {"complete = false"}, "ends this object's running tweens")
      .Method(
          "IsTweening",
          [&engine](const UiObject& o) { return kit::Stage::Of(engine).root().IsTweening(o); },
          "true while a tween of it runs");
}

}  // namespace

void RegisterUiObject(State& state, engine::Engine& engine) {
  auto cls = ToolkitClass<UiObject>(state, "UiObject",
                                    "The base of every toolkit object: its place, look, input "
                                    "flags, user data and event listeners; owned by its "
                                    "container, held by scripts as a handle");
  AddConstructor(cls, engine);
  AddLook(cls);
  AddPlacement(cls);
  AddListeners(cls, engine);
  AddLifecycle(cls, engine);
  AddTweens(cls, engine);
}

}  // namespace hearth::lua::uikit
