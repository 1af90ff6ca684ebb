// Buttons, progress bars and loaders from scripts.
#include <gtest/gtest.h>

#include "lua/uikit/uikit_fixture.h"

namespace hearth::lua::uikit::testing {
namespace {

TEST_F(UikitTest, ButtonsBarsAndLoadersKeepWhatScriptsSet) {
  Exec(R"(
    main = UiPackageRegistry.inst:CreateObject("Hud", "Main")
    UiRoot.inst:AddChild(main)
    ok = main:GetChild("ok"); bar = main:GetChild("bar"); icon = main:GetChild("icon"))");
  // The cases run in order and keep what earlier ones set. The bar starts at 30 of 120, a ratio of
  // 0.25; a value of 20 over a max of 10 is cut to a ratio of 1.0.
  const Case cases[] = {
      {"title", "return ok.title", "OK"},
      {"new title", "ok.title = '确定' return ok.title", "确定"},
      {"selected", "ok.selected = true return ok.selected", "true"},
      {"progress", "return bar.value .. '/' .. bar.max .. ' ' .. bar.ratio", "30.0/120.0 0.25"},
      {"progress set", "bar.max = 10; bar.value = 20 return bar.ratio", "1.0"},
      {"loader url", "return icon.url", "ui://Hud/Cell"},
      {"no texture", "return icon.texture", "nil"},
      {"new loader", "return UiLoader().url", ""},
      {"new button", "return tostring(UiButton())", "UiButton: "},
  };
  ExpectCases(cases);
}

TEST_F(UikitTest, AToggleButtonFlipsBeforeItsClickListeners) {
  // The listener records the selection it sees during the click, which tells whether the flip came
  // before it.
  Exec(R"(
    main = UiPackageRegistry.inst:CreateObject("Hud", "Main")
    UiRoot.inst:AddChild(main)
    ok = main:GetChild("ok")
    ok.toggleOnClick = true
    ok:SetEventListener('click', function() seen = ok.selected end))");
  // The first tap selects, so the listener already sees true; the second deselects and it sees
  // false. The point lies on the ok button.
  Tap(1, 150, 130);
  EXPECT_EQ(Eval("return tostring(seen) .. tostring(ok.selected)"), "truetrue");
  Tap(1, 150, 130);
  EXPECT_EQ(Eval("return tostring(seen) .. tostring(ok.toggleOnClick)"), "falsetrue");
}

}  // namespace
}  // namespace hearth::lua::uikit::testing
