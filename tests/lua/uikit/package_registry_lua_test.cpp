// The package registry from scripts: objects from items, an item's asset (a sound's audio clip),
// bitmap fonts, and the toolkit-wide default font and button sound.
#include <gtest/gtest.h>

#include "lua/uikit/uikit_fixture.h"

namespace hearth::lua::uikit::testing {
namespace {

TEST_F(UikitTest, PackagesMakeObjectsAndFindAssetsByUrl) {
  Exec("reg = UiPackageRegistry.inst");
  const Case cases[] = {
      {"one registry", "return rawequal(reg, UiPackageRegistry.inst)", "true"},
      {"object", "return tostring(reg:CreateObject('Hud', 'OkButton'))", "UiButton: OkButton"},
      {"by url", "return tostring(reg:CreateObjectFromUrl('ui://p_hud/i_cell'))", "UiButton: Cell"},
      {"unknown item", "return reg:CreateObject('Hud', 'nope')", "nil"},
      {"a sound is no object", "return reg:CreateObject('Hud', 'click')", "nil"},
      {"sound asset",
       "local a = reg:GetItemAssetByUrl('ui://Hud/click') "
       "return a.name .. ' ' .. a.kind .. ' ' .. a.audioClip.format",
       "UI/Hud_click AudioClip ogg"},
      {"no asset", "return reg:GetItemAssetByUrl('ui://Hud/Main')", "nil"},
      {"bitmap font", "return reg:GetBitmapFont('ui://Hud/digits').size", "18"},
      {"shared font",
       "reg:GetBitmapFont('ui://Hud/digits').size = 40 "
       "return reg:GetBitmapFont('ui://p_hud/i_digits').size",
       "40"},
      {"no bitmap font", "return reg:GetBitmapFont('Arial')", "nil"},
      {"packages",
       "return tostring(reg:HasPackage('Hud')) .. tostring(reg:HasPackage('p_hud')) "
       ".. tostring(reg:HasPackage('Bag'))",
       "truetruefalse"},
      {"default font", "reg.defaultFont = 'NotoSansHans-Bold' return reg.defaultFont",
       "NotoSansHans-Bold"},
      {"button sound", "reg.buttonSound = 'ui://Hud/click' return reg.buttonSound",
       "ui://Hud/click"},
  };
  ExpectCases(cases);
  // The value set by the script must have reached the native registry, not just the Lua side.
  EXPECT_EQ(stage().packages().default_font(), "NotoSansHans-Bold");
}

TEST_F(UikitTest, ObjectsMadeByScriptsLiveUntilTheyAreDisposed) {
  // The object has no parent, so no container keeps it. Neither a garbage collection nor passing
  // frames may dispose of it while the script holds it.
  Exec("made = UiPackageRegistry.inst:CreateObject('Hud', 'Main'); collectgarbage()");
  RunFrames(3);
  EXPECT_EQ(Eval("return made:IsNull()"), "false");
  // Disposal shows at once, with no frame in between; the handle stays usable for IsNull.
  Exec("made:Dispose()");
  EXPECT_EQ(Eval("return made:IsNull()"), "true");
}

}  // namespace
}  // namespace hearth::lua::uikit::testing
