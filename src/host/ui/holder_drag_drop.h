#pragma once
// The one drag agent of an engine's UI: it lets the player drag a 3D-object holder, or any
// content, across the UI and drop it on a component that listens for drops. It owns the agent
// (a graph named "DragDropAgent" whose home is the UI root) and the payload of the drag.
#include <any>
#include <memory>

#include "engine/engine.h"
#include "uikit/native_object.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_root.h"

namespace hearth {

class HolderDragDrop {
 public:
  static constexpr const char* kAgentName = "DragDropAgent";
  static constexpr float kAgentSize = 100;
  static constexpr int kAgentSortingOrder = 2147483647;

  // The engine's agent, made on first use.
  static HolderDragDrop& inst(engine::Engine& engine);

  explicit HolderDragDrop(engine::Engine& engine);
  HolderDragDrop(const HolderDragDrop&) = delete;
  HolderDragDrop& operator=(const HolderDragDrop&) = delete;

  const std::shared_ptr<uikit::UiGraph>& dragAgent() const { return _agent; }
  // True exactly while the agent sits in the UI root.
  bool dragging() const { return _agent->parent() != nullptr; }

  // Shows source in the agent and drags it with the touch; ignored during a drag.
  void StartDrag(std::shared_ptr<uikit::NativeObject> source, std::any sourceData,
                 int touchPointID);
  // Drags what the caller put into the agent; with no touch down, or during a drag, it only
  // releases the agent's content.
  void StartDragEx(std::any sourceData, int touchPointID);
  // Ends a drag without a drop; the content stays in the agent.
  void Cancel();

 private:
  void BeginDrag(int touchPointID);
  void StopDragging();
  void OnDragEnd(uikit::UiEvent& event);
  static void Deliver(uikit::UiRoot& root, std::any data, const uikit::UiEvent& end);

  engine::Engine& engine_;
  std::shared_ptr<uikit::UiGraph> _agent;
  std::any _sourceData;
};

}  // namespace hearth
