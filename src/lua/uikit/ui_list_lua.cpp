#include <optional>
#include <string>

#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_list.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiComponent;
using hearth::uikit::UiList;
}  // namespace

void RegisterUiList(State& state, engine::Engine& engine) {
  auto cls =
      ToolkitClass<UiList, UiComponent>(
          state, "UiList",
          "A component whose children are items made from URLs; removed items wait in a pool")
          .Property(
              "defaultItem", &UiList::default_item,
              [](UiList& l, const std::string& url) { l.set_default_item(url); },
              "the URL AddItemFromPool makes when given none")
          .Property(
              "numPooled", [](const UiList& l) { return static_cast<int>(l.pooled_count()); },
              "the items waiting in the pool")
          .Method(
              "AddItemFromPool",
              [](UiList& l, std::optional<std::string> url) {
                return l.AddItemFromPool(url.value_or(""));
              },
              {"url"}, "the item added last, or nil when none can be made")
          .Method(
              "AddItemFromPoolAt",
              [](UiList& l, int index, std::optional<std::string> url) {
                return l.AddItemFromPoolAt(index, url.value_or(""));
              },
              {"index", "url"}, "the item inserted at index, or nil")
          .Method("RemoveChildToPoolAt", &UiList::RemoveChildToPoolAt, {"index"},
                  "false for an index out of range")
          .Method("RemoveChildrenToPool", &UiList::RemoveChildrenToPool,
                  "every item into the pool");
  AddConstructor(cls, engine);
}

}  // namespace hearth::lua::uikit
