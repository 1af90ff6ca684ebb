/*
 * Implements a tree in which parents own their children through shared pointers and children point
 * back with plain ones. Public operations that touch the tree first check that the node is still
 * attached. Removal detaches a child from its parent's list and then marks its whole subtree,
 * cutting the links to parent and owner, so a handle held elsewhere can find out that the node is
 * gone without following a stale pointer. Setting a value reports the old and new one to the
 * owning component.
 */
#include "framework/data_node/data_node.h"

#include <algorithm>
#include <utility>

#include "framework/data_node/data_node_component.h"

namespace hearth::framework {

std::any DataNodeValueToAny(const DataNodeValue& value) {
  return std::visit(
      [](const auto& held) -> std::any {
        using T = std::decay_t<decltype(held)>;
        // The empty alternative becomes an empty std::any, not one that holds a monostate.
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else {
          return held;
        }
      },
      value);
}

DataNode::DataNode(Key, std::string name, DataNode* parent, DataNodeComponent* owner)
    : name_(std::move(name)), parent_(parent), owner_(owner) {}

void DataNode::CheckName(std::string_view name) {
  if (name.empty()) throw DataNodeError("a data node name may not be empty");
  if (name.find_first_of(kSeparators) != std::string_view::npos) {
    throw DataNodeError("the data node name '{}' contains a separator ('.' or '/')", name);
  }
}

void DataNode::Alive() const {
  if (removed_) throw DataNodeRemovedError("the data node '{}' has been removed", name_);
}

std::string DataNode::FullName() const {
  Alive();
  std::string path;
  // Walks up to the root and stops before adding its name. For c under b under a, the path grows
  // from "c" to "b.c" to "a.b.c".
  for (const DataNode* node = this; node->parent_ != nullptr; node = node->parent_) {
    path.insert(0, path.empty() ? node->name_ : node->name_ + ".");
  }
  return path;
}

DataNode* DataNode::Parent() const {
  Alive();
  return parent_;
}

int DataNode::ChildCount() const {
  Alive();
  return static_cast<int>(children_.size());
}

const DataNodeValue& DataNode::GetData() const {
  Alive();
  return value_;
}

bool DataNode::HasData() const {
  Alive();
  return !std::holds_alternative<std::monostate>(value_);
}

void DataNode::SetData(DataNodeValue value) {
  Alive();
  // The new value is in place before the owner is told, so a reader reached from the notification
  // already sees it.
  DataNodeValue old = std::exchange(value_, std::move(value));
  if (owner_ != nullptr) owner_->NotifyChanged(*this, old, value_);
}

DataNode* DataNode::GetChild(int index) const {
  Alive();
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

DataNode* DataNode::GetChild(std::string_view name) const {
  Alive();
  // Names are compared exactly, one child after another, so the cost grows with the number of
  // children.
  const auto found = std::ranges::find(children_, name, &DataNode::name_);
  return found == children_.end() ? nullptr : found->get();
}

DataNode& DataNode::GetOrAddChild(std::string_view name) {
  Alive();
  CheckName(name);
  // Reusing an existing child keeps names unique among siblings, which the lookups by name rely
  // on.
  if (DataNode* child = GetChild(name)) return *child;
  children_.push_back(std::make_shared<DataNode>(Key{}, std::string(name), this, owner_));
  return *children_.back();
}

std::vector<DataNode*> DataNode::GetAllChild() const {
  Alive();
  std::vector<DataNode*> all;
  all.reserve(children_.size());
  for (const auto& child : children_) all.push_back(child.get());
  return all;
}

bool DataNode::RemoveChild(int index) {
  Alive();
  if (index < 0 || index >= static_cast<int>(children_.size())) return false;
  const auto at = children_.begin() + index;
  // Holding the child here keeps it alive past the erase, which may drop the last other reference,
  // so that it can still be marked.
  std::shared_ptr<DataNode> child = std::move(*at);
  children_.erase(at);
  child->MarkRemoved();
  return true;
}

bool DataNode::RemoveChild(std::string_view name) {
  Alive();
  const auto found = std::ranges::find(children_, name, &DataNode::name_);
  if (found == children_.end()) return false;
  return RemoveChild(static_cast<int>(found - children_.begin()));
}

void DataNode::Clear() {
  Alive();
  value_ = std::monostate{};
  // Detached first, so that nothing reached from a child's release sees a half-cleared list.
  std::vector<std::shared_ptr<DataNode>> children = std::move(children_);
  children_.clear();
  for (const auto& child : children) child->MarkRemoved();
}

// Does not check Alive, so marking a node twice is harmless. Children are marked before the list
// is cleared, since one held elsewhere outlives it and would otherwise keep a pointer to this
// node.
void DataNode::MarkRemoved() {
  removed_ = true;
  parent_ = nullptr;
  owner_ = nullptr;
  for (const auto& child : children_) child->MarkRemoved();
  // Script handles may keep this node alive; its subtree goes now.
  children_.clear();
}

}  // namespace hearth::framework
