#pragma once
// One node of the data-node store: a name, at most one value, and named children in the order
// they were added. Nodes are owned by their parent (the root by DataNodeComponent); others hold
// them through shared pointers only to learn that a node is gone: a removed node keeps its name
// and value, but every other use raises DataNodeRemovedError instead of touching a detached tree.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/error.h"

namespace hearth::framework {

class DataNodeComponent;

// None, a plain value, or anything else (a script value, kept as given).
using DataNodeValue = std::variant<std::monostate, bool, int, float, std::string, std::any>;

// The value as one std::any (empty for none), the form the change event carries.
std::any DataNodeValueToAny(const DataNodeValue& value);

// A node name with a separator, an empty segment, or a path through a removed node.
class DataNodeError : public Error {
 public:
  using Error::Error;
};

// A removed node used for anything but its name.
class DataNodeRemovedError : public DataNodeError {
 public:
  using DataNodeError::DataNodeError;
};

class DataNode final : public std::enable_shared_from_this<DataNode> {
 public:
  // Made by the store and by GetOrAddChild only; public for make_shared.
  struct Key {
    explicit Key() = default;
  };
  DataNode(Key, std::string name, DataNode* parent, DataNodeComponent* owner);
  DataNode(const DataNode&) = delete;
  DataNode& operator=(const DataNode&) = delete;

  static constexpr std::string_view kSeparators = "./";

  const std::string& Name() const { return name_; }
  // The path from the root, '.'-separated; the root's is "".
  std::string FullName() const;
  // Null for the root.
  DataNode* Parent() const;
  int ChildCount() const;
  bool IsRemoved() const { return removed_; }

  const DataNodeValue& GetData() const;
  bool HasData() const;
  // Fires DataNodeChangedEventArgs through the owning store.
  void SetData(DataNodeValue value);

  // Null when out of range or absent.
  DataNode* GetChild(int index) const;
  DataNode* GetChild(std::string_view name) const;
  // Raises DataNodeError for a name with a separator or an empty one.
  DataNode& GetOrAddChild(std::string_view name);
  std::vector<DataNode*> GetAllChild() const;
  // False when there is no such child. The child and everything below it are marked removed.
  bool RemoveChild(int index);
  bool RemoveChild(std::string_view name);
  // Drops the value and every child.
  void Clear();

  std::shared_ptr<DataNode> Shared() { return shared_from_this(); }

  // Raises DataNodeError naming the problem when `name` cannot be a node's name.
  static void CheckName(std::string_view name);

 private:
  friend class DataNodeComponent;
  void Alive() const;
  void MarkRemoved();

  std::string name_;
  DataNode* parent_;
  DataNodeComponent* owner_;
  DataNodeValue value_;
  std::vector<std::shared_ptr<DataNode>> children_;  // in the order they were added
  bool removed_ = false;
};

}  // namespace hearth::framework
