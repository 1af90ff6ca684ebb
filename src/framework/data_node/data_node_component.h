#pragma once
// The data-node store as a framework component: a tree of named nodes addressed by paths
// ("Player.Level", "a/b/c"; '.' and '/' both separate, an empty path is the root, or the node
// given), each holding one value or none.
//
// Rules a caller relies on:
// - Paths are relative to `node` (the root when null); an empty segment ("a..b", "a/") or a
//   removed starting node raises DataNodeError. A missing node reads as none / null.
// - SetData and GetOrAddNode create the nodes on the way; RemoveNode refuses the root (use Clear).
// - Every SetData (by path or on a node) fires DataNodeChangedEventArgs queued on the event bus
//   when there is one; the event carries the node's full name and both values.
// - Removed nodes, and every node on Clear or when the component goes, are marked removed.
#include <memory>
#include <string_view>

#include "framework/core/framework_component.h"
#include "framework/data_node/data_node.h"

namespace hearth::framework {

class DataNodeComponent final : public FrameworkComponent {
 public:
  explicit DataNodeComponent(engine::SceneObject& owner);
  ~DataNodeComponent() override;
  std::string_view type_name() const override { return "DataNodeComponent"; }

  DataNode& Root() const { return *root_; }

  // None when the node does not exist.
  DataNodeValue GetData(std::string_view path, const DataNode* node = nullptr) const;
  void SetData(std::string_view path, DataNodeValue data, DataNode* node = nullptr);
  DataNode* GetNode(std::string_view path, const DataNode* node = nullptr) const;
  DataNode& GetOrAddNode(std::string_view path, DataNode* node = nullptr);
  // False when there is no such node; raises DataNodeError for the root itself.
  bool RemoveNode(std::string_view path, DataNode* node = nullptr);
  // Every node but the root removed, the root's value dropped.
  void Clear();

  void OnDestroy() override;

 private:
  friend class DataNode;
  void NotifyChanged(const DataNode& node, const DataNodeValue& old_value,
                     const DataNodeValue& new_value);

  std::shared_ptr<DataNode> root_;
};

}  // namespace hearth::framework
