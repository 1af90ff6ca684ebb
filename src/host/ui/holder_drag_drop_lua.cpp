/*
 * Gives Lua the engine's drag agent. A script either passes a holder to StartDrag, or fills
 * dragAgent itself and then calls StartDragEx. The payload crosses over as a std::any and comes
 * back as the data of the drop event.
 */
#include <any>
#include <memory>

#include "host/ui/holder_drag_drop.h"
#include "host/ui/ui_helpers_lua.h"
#include "lua/class.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

void RegisterHolderDragDropScript(lua::State& state, engine::Engine& engine) {
  using D = HolderDragDrop;
  // inst hands out a borrowed pointer, because the agent belongs to the engine's context slot and
  // not to the script.
  lua::Class<D>(state, "HolderDragDrop",
                "The drag agent: drags a 3D-object holder, or any content, across the UI to a "
                "component that listens for drops")
      .StaticProperty(
          "inst", [&engine] { return lua::Borrowed<D>{&D::inst(engine)}; }, "the game's drag agent")
      .Property(
          "dragAgent", [](const D& d) { return uikit::UiHandle<uikit::UiGraph>(d.dragAgent()); },
          "the agent graph (\"DragDropAgent\")")
      .Property("dragging", &D::dragging, "true while a drag is in progress")
      .Method(
          "StartDrag",
          [](D& d, std::shared_ptr<uikit::NativeObject> source, std::any sourceData,
             int touchPointID) {
            d.StartDrag(std::move(source), std::move(sourceData), touchPointID);
          },
          {"holder", "sourceData", "touchId"}, "ignored during a drag")
      .Method(
          "StartDragEx",
          [](D& d, std::any sourceData, int touchPointID) {
            d.StartDragEx(std::move(sourceData), touchPointID);
          },
          {"sourceData", "touchId"}, "drags what was put into dragAgent")
      .Method("Cancel", &D::Cancel, "ends a drag without a drop");
}

}  // namespace hearth
