// Lists from scripts: items from the pool by URL, back into the pool.
#include <gtest/gtest.h>

#include "lua/uikit/uikit_fixture.h"

namespace hearth::lua::uikit::testing {
namespace {

TEST_F(UikitTest, ListItemsComeFromThePoolAndGoBackToIt) {
  // The second item goes in at index 0, so the children end up in the order second, first, other.
  Exec(R"(
    main = UiPackageRegistry.inst:CreateObject("Hud", "Main")
    cells = main:GetChild("cells")
    first = cells:AddItemFromPool()
    second = cells:AddItemFromPoolAt(0)
    other = cells:AddItemFromPool("ui://Hud/OkButton"))");
  // The cases run in order. Removing index 0 pools second, and the next request for a Cell returns
  // that same object instead of a new one. The pool matches by item: once the default is OkButton,
  // the only pooled object that fits is other, although two Cells are waiting too.
  const Case cases[] = {
      {"default item", "return cells.defaultItem", "ui://Hud/Cell"},
      {"made", "return tostring(first)", "UiButton: Cell"},
      {"inserted at the index", "return cells:GetChildAt(0) == second", "true"},
      {"by url", "return other.name", "OkButton"},
      {"count", "return cells.numChildren", "3"},
      {"back into the pool",
       "cells:RemoveChildToPoolAt(0) return cells.numChildren .. ' ' .. cells.numPooled", "2 1"},
      {"reused", "return cells:AddItemFromPoolAt(0) == second", "true"},
      {"all back", "cells:RemoveChildrenToPool() return cells.numPooled", "3"},
      {"bad index", "return cells:RemoveChildToPoolAt(7)", "false"},
      {"no such item", "return cells:AddItemFromPool('ui://Hud/nope')", "nil"},
      {"another default",
       "cells.defaultItem = 'ui://Hud/OkButton' "
       "return cells:AddItemFromPool() == other",
       "true"},
  };
  ExpectCases(cases);
}

}  // namespace
}  // namespace hearth::lua::uikit::testing
