/*
 * Offers the node tree by path, starting from the root or from a given node. One walker splits
 * paths for both lookup and creation, so they accept the same separators and reject the same empty
 * segments. Values set on any attached node come back through NotifyChanged, which turns them into
 * a pooled event and hands it to the event component. The root exists from construction and is
 * marked removed on destruction.
 */
#include "framework/data_node/data_node_component.h"

#include <utility>

#include "engine/engine.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/data_node/data_node_events.h"

namespace hearth::framework {

namespace {
// Calls `step` with each segment of `path`; raises DataNodeError for an empty segment.
template <class Step>
void DataNodeWalkPath(std::string_view path, Step&& step) {
  // An empty path takes no steps, so it names the starting node itself.
  if (path.empty()) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find_first_of(DataNode::kSeparators, start);
    const std::string_view segment =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // For "a/b.c" the segments are a, b and c. A trailing separator is caught as well: "a." leaves
    // start at the end of the text, and the segment there is empty.
    if (segment.empty()) throw DataNodeError("the data node path '{}' has an empty name", path);
    if (!step(segment)) return;
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

const DataNode& DataNodeStart(const DataNode& root, const DataNode* node) {
  const DataNode& start = node != nullptr ? *node : root;
  if (start.IsRemoved()) {
    throw DataNodeRemovedError("the data node '{}' has been removed", start.Name());
  }
  return start;
}
}  // namespace

DataNodeComponent::DataNodeComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner),
      root_(std::make_shared<DataNode>(DataNode::Key{}, "", nullptr, this)) {}

DataNodeComponent::~DataNodeComponent() {
  // Shared handles may outlive this component; marking the tree clears their pointers back to it.
  // Repeating this after OnDestroy does no harm.
  root_->MarkRemoved();
}

void DataNodeComponent::OnDestroy() {
  root_->MarkRemoved();
}

DataNode* DataNodeComponent::GetNode(std::string_view path, const DataNode* node) const {
  const DataNode* current = &DataNodeStart(*root_, node);
  // Every segment is checked, also past a missing node, so a bad path fails the same way always.
  DataNodeWalkPath(path, [&current](std::string_view name) {
    if (current != nullptr) current = current->GetChild(name);
    return true;
  });
  // The tree is only read here; the cast lets this const lookup hand back a node the caller may
  // change.
  return const_cast<DataNode*>(current);
}

DataNode& DataNodeComponent::GetOrAddNode(std::string_view path, DataNode* node) {
  DataNode* current = const_cast<DataNode*>(&DataNodeStart(*root_, node));
  // Checked whole first: a bad path adds nothing.
  DataNodeWalkPath(path, [](std::string_view) { return true; });
  // The second walk adds whatever is missing: with only "a" present, "a.b.c" creates b and c, both
  // without a value.
  DataNodeWalkPath(path, [&current](std::string_view name) {
    current = &current->GetOrAddChild(name);
    return true;
  });
  return *current;
}

DataNodeValue DataNodeComponent::GetData(std::string_view path, const DataNode* node) const {
  const DataNode* found = GetNode(path, node);
  // An absent node and a node without data give the same empty value, and reading never creates a
  // node.
  return found == nullptr ? DataNodeValue{} : found->GetData();
}

void DataNodeComponent::SetData(std::string_view path, DataNodeValue data, DataNode* node) {
  GetOrAddNode(path, node).SetData(std::move(data));
}

bool DataNodeComponent::RemoveNode(std::string_view path, DataNode* node) {
  DataNode* found = GetNode(path, node);
  if (found == nullptr) return false;
  DataNode* parent = found->Parent();
  // Only the root has no parent. It is reached with an empty path and no starting node; with a
  // starting node, an empty path removes that node.
  if (parent == nullptr) throw DataNodeError("the root data node cannot be removed; use Clear");
  return parent->RemoveChild(found->Name());
}

void DataNodeComponent::Clear() {
  root_->Clear();
}

void DataNodeComponent::NotifyChanged(const DataNode& node, const DataNodeValue& old_value,
                                      const DataNodeValue& new_value) {
  auto* bus = GetComponent<EventComponent>(engine());
  // Without an event component the value is still stored, and no event is sent.
  if (bus == nullptr) return;
  auto args = ReferencePool::Acquire<DataNodeChangedEventArgs>();
  // The event gets the path as text and its own copies of both values, so it does not refer to the
  // node or to the caller's old value.
  args->Fill(node.FullName(), DataNodeValueToAny(old_value), DataNodeValueToAny(new_value));
  bus->Fire(this, std::move(args));
}

}  // namespace hearth::framework
