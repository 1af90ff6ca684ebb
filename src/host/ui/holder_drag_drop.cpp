/*
 * Runs one drag at a time by moving a single agent graph with the touch. Both start calls store
 * the payload and hand over to BeginDrag, which puts the agent into the UI root. The drag-end
 * event takes it out again and passes the payload to the nearest drop listener at or above the
 * touch target. The agent's parent is the only record that a drag is on, so a path that ends a
 * drag must remove the agent.
 */
#include "host/ui/holder_drag_drop.h"

#include "host/ui/ui_toolkit_extension.h"
#include "uikit/stage.h"

namespace hearth {

namespace {
// The engine keeps the agent once made.
struct AgentSlot {
  std::unique_ptr<HolderDragDrop> agent;
};
}  // namespace

HolderDragDrop& HolderDragDrop::inst(engine::Engine& engine) {
  auto& slot = engine.Context<AgentSlot>();
  if (!slot.agent) slot.agent = std::make_unique<HolderDragDrop>(engine);
  return *slot.agent;
}

HolderDragDrop::HolderDragDrop(engine::Engine& engine)
    : engine_(engine), _agent(std::make_shared<uikit::UiGraph>()) {
  _agent->set_name(kAgentName);
  _agent->set_touchable(false);
  _agent->set_draggable(true);
  _agent->set_size({kAgentSize, kAgentSize});
  _agent->set_pivot({0, 0.5f}, true);
  _agent->set_sorting_order(kAgentSortingOrder);
  _agent->AddListener(uikit::kEventDragEnd, [this](uikit::UiEvent& event) { OnDragEnd(event); });
}

void HolderDragDrop::StartDrag(std::shared_ptr<uikit::NativeObject> source, std::any sourceData,
                               int touchPointID) {
  if (dragging()) return;
  _sourceData = std::move(sourceData);
  UIToolkitExtension::SetNativeObjectEx(*_agent, std::move(source));
  BeginDrag(touchPointID);
}

void HolderDragDrop::StartDragEx(std::any sourceData, int touchPointID) {
  uikit::UiRoot& root = uikit::Stage::Of(engine_).root();
  if (!root.any_touch_down() || dragging()) {
    UIToolkitExtension::SetNativeObjectEx(*_agent, nullptr);
    return;
  }
  _sourceData = std::move(sourceData);
  BeginDrag(touchPointID);
}

void HolderDragDrop::BeginDrag(int touchPointID) {
  uikit::UiRoot& root = uikit::Stage::Of(engine_).root();
  root.AddChild(_agent);
  uikit::Point point;
  // A touch that is not down cannot drag; the agent would otherwise sit in the root for good.
  if (!root.TouchPosition(touchPointID, point)) return StopDragging();
  _agent->set_position(point);
  if (!root.StartDrag(*_agent, touchPointID)) StopDragging();
}

void HolderDragDrop::Cancel() {
  if (!dragging()) return;
  uikit::UiRoot& root = uikit::Stage::Of(engine_).root();
  // The root is told only if the agent is what it is dragging, so another object's drag goes on.
  if (root.dragged().get() == _agent) root.CancelDrag();
  StopDragging();
}

void HolderDragDrop::StopDragging() {
  if (_agent->parent() != nullptr) _agent->parent()->RemoveChild(*_agent);
  _sourceData.reset();
}

void HolderDragDrop::OnDragEnd(uikit::UiEvent& event) {
  // The drop goes to the component found below; the root must not deliver one of its own.
  event.PreventDefault();
  // An agent already taken out, as by Cancel, has no drop to deliver.
  if (_agent->parent() == nullptr) return;
  UIToolkitExtension::SetNativeObjectEx(*_agent, nullptr);
  _agent->parent()->RemoveChild(*_agent);
  // The payload leaves the member and the agent leaves the root before delivery, so a drop
  // listener can start the next drag at once without its new payload being wiped.
  std::any data = std::move(_sourceData);
  _sourceData.reset();
  Deliver(uikit::Stage::Of(engine_).root(), std::move(data), event);
}

void HolderDragDrop::Deliver(uikit::UiRoot& root, std::any data, const uikit::UiEvent& end) {
  std::shared_ptr<uikit::UiObject> at = root.touch_target().get();
  // Climbs from the touched object through its parents; the first component with a drop listener
  // takes the payload and ends the search. If none listens, the payload is destroyed on return.
  for (; at; at = at->parent() != nullptr ? at->parent()->shared_from_this() : nullptr) {
    auto* component = dynamic_cast<uikit::UiComponent*>(at.get());
    if (component == nullptr || !component->HasListener(uikit::kEventDrop)) continue;
    component->RequestFocus();
    uikit::UiEvent drop;
    drop.type = std::string(uikit::kEventDrop);
    drop.target = at;
    drop.touch_id = end.touch_id;
    drop.x = end.x;
    drop.y = end.y;
    drop.data = std::move(data);
    component->Dispatch(drop);
    return;
  }
}

}  // namespace hearth
