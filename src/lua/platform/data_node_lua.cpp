// The data-node store for scripts: DataNodeComponent, DataNode and DataNodeChangedEventArgs.
// Values cross as Lua values: booleans, integers that fit an int, other numbers (as floats) and
// strings become typed values; every other value (tables, functions, objects, big integers) is
// kept as the script value it is, as the entity manager keeps user data.
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "framework/data_node/data_node.h"
#include "framework/data_node/data_node_component.h"
#include "framework/data_node/data_node_events.h"
#include "lua/class.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth::lua::platform {

// A node's value as it crosses to and from scripts; nil is none.
struct ScriptDataNodeValue {
  framework::DataNodeValue value;
};

}  // namespace hearth::lua::platform

namespace hearth::lua {

template <>
struct Stack<platform::ScriptDataNodeValue> {
  static void Push(lua_State* L, const platform::ScriptDataNodeValue& data) {
    std::visit(
        [L](const auto& held) {
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            lua_pushnil(L);
          } else if constexpr (std::is_same_v<T, bool>) {
            lua_pushboolean(L, held);
          } else if constexpr (std::is_same_v<T, int>) {
            lua_pushinteger(L, held);
          } else if constexpr (std::is_same_v<T, float>) {
            lua_pushnumber(L, held);
          } else if constexpr (std::is_same_v<T, std::string>) {
            Stack<std::string>::Push(L, held);
          } else {
            platform::PushAny(L, held);
          }
        },
        data.value);
  }
  static platform::ScriptDataNodeValue Get(lua_State* L, int index) {
    switch (lua_type(L, index)) {
      case LUA_TNONE:
      case LUA_TNIL:
        return {};
      case LUA_TBOOLEAN:
        return {lua_toboolean(L, index) != 0};
      case LUA_TNUMBER:
        if (lua_isinteger(L, index)) {
          const lua_Integer n = lua_tointeger(L, index);
          if (n >= INT_MIN && n <= INT_MAX) return {static_cast<int>(n)};
          break;  // kept exact, as a script value
        }
        return {static_cast<float>(lua_tonumber(L, index))};
      case LUA_TSTRING:
        return {Stack<std::string>::Get(L, index)};
      default:
        break;
    }
    return {std::any(Value::FromStack(L, index))};
  }
  static int Score(lua_State*, int) { return kConvertible; }
  static const char* Name(detail::Registry&) { return "any"; }
};

}  // namespace hearth::lua

namespace hearth::lua::platform {

namespace {
using framework::DataNode;
using framework::DataNodeComponent;
using DataNodePath = const std::string&;

void RegisterDataNodeClass(State& state) {
  Class<DataNode> c(state, "DataNode",
                    "A node of the data-node store; a removed node raises on every use but Name");
  c.Property("Name", &DataNode::Name, "the node's name (\"\" for the root)")
      .Property("FullName", &DataNode::FullName, "the path from the root, '.'-separated")
      .Property("Parent", &DataNode::Parent, "the parent node, or nil for the root")
      .Property("ChildCount", &DataNode::ChildCount, "the number of children")
      .Property("IsRemoved", &DataNode::IsRemoved, "true once the node is out of the store")
      .Method(
          "GetData", [](const DataNode& n) { return ScriptDataNodeValue{n.GetData()}; },
          "the node's value, or nil")
      .Method(
          "SetData",
          [](DataNode& n, ScriptDataNodeValue data) { n.SetData(std::move(data.value)); }, {"data"},
          "sets the value (nil for none); fires DataNodeChangedEventArgs")
      .Method("HasData", &DataNode::HasData, "the node holds a value")
      .Method(
          "GetChild", [](const DataNode& n, int index) { return n.GetChild(index); }, {"index"},
          "the child at that index (from 0), or nil")
      .Method(
          "GetChild", [](const DataNode& n, DataNodePath name) { return n.GetChild(name); },
          {"name"}, "the child of that name, or nil")
      .Method(
          "GetOrAddChild",
          [](DataNode& n, DataNodePath name) -> DataNode* { return &n.GetOrAddChild(name); },
          {"name"}, "the child of that name, added when missing; raises for a name with '.' or '/'")
      .Method("GetAllChild", &DataNode::GetAllChild, "the children in the order they were added")
      .Method(
          "RemoveChild", [](DataNode& n, int index) { return n.RemoveChild(index); }, {"index"},
          "removes the child at that index (from 0); false when there is none")
      .Method(
          "RemoveChild", [](DataNode& n, DataNodePath name) { return n.RemoveChild(name); },
          {"name"}, "removes the child of that name; false when there is none")
      .Method("Clear", &DataNode::Clear, "drops the value and every child");
}

void RegisterDataNodeStore(State& state) {
  Class<DataNodeComponent> c(state, "DataNodeComponent",
                             "The data-node store: a tree of named nodes addressed by paths "
                             "('.' or '/' separated; \"\" is the root), each with one value");
  c.Base<framework::FrameworkComponent>();
  c.Property(
       "Root", [](const DataNodeComponent& m) -> DataNode* { return &m.Root(); }, "the root node")
      .Method(
          "GetData",
          [](const DataNodeComponent& m, DataNodePath path) {
            return ScriptDataNodeValue{m.GetData(path)};
          },
          {"path"}, "the value at the path, or nil")
      .Method(
          "GetData",
          [](const DataNodeComponent& m, DataNodePath path, const DataNode& node) {
            return ScriptDataNodeValue{m.GetData(path, &node)};
          },
          {"path", "node"}, "the value at the path from that node, or nil")
      .Method(
          "SetData",
          [](DataNodeComponent& m, DataNodePath path, ScriptDataNodeValue data) {
            m.SetData(path, std::move(data.value));
          },
          {"path", "data"}, "sets the value at the path, adding the nodes on the way")
      .Method(
          "SetData",
          [](DataNodeComponent& m, DataNodePath path, ScriptDataNodeValue data, DataNode& node) {
            m.SetData(path, std::move(data.value), &node);
          },
          {"path", "data", "node"}, "the same, from that node")
      .Method(
          "GetNode", [](const DataNodeComponent& m, DataNodePath path) { return m.GetNode(path); },
          {"path"}, "the node at the path, or nil")
      .Method(
          "GetNode",
          [](const DataNodeComponent& m, DataNodePath path, const DataNode& node) {
            return m.GetNode(path, &node);
          },
          {"path", "node"}, "the node at the path from that node, or nil")
      .Method(
          "GetOrAddNode",
          [](DataNodeComponent& m, DataNodePath path) -> DataNode* {
            return &m.GetOrAddNode(path);
          },
          {"path"}, "the node at the path, added with the nodes on the way when missing")
      .Method(
          "GetOrAddNode",
          [](DataNodeComponent& m, DataNodePath path, DataNode& node) -> DataNode* {
            return &m.GetOrAddNode(path, &node);
          },
          {"path", "node"}, "the same, from that node")
      .Method(
          "RemoveNode", [](DataNodeComponent& m, DataNodePath path) { return m.RemoveNode(path); },
          {"path"}, "removes the node at the path; false when there is none")
      .Method(
          "RemoveNode",
          [](DataNodeComponent& m, DataNodePath path, DataNode& node) {
            return m.RemoveNode(path, &node);
          },
          {"path", "node"}, "the same, from that node")
      .Method("Clear", &DataNodeComponent::Clear, "removes every node and the root's value");
}
}  // namespace

void RegisterDataNodes(State& state, engine::Engine&) {
  RegisterDataNodeClass(state);
  RegisterDataNodeStore(state);
  ReadOnlyEventArgsClass<framework::DataNodeChangedEventArgs>(state, "DataNodeChangedEventArgs",
                                                              "A data node's value was set");
}

}  // namespace hearth::lua::platform
