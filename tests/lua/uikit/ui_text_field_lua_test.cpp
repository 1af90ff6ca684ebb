// Text fields and their format from scripts.
#include <gtest/gtest.h>

#include "lua/uikit/uikit_fixture.h"
#include "uikit/ui_text_field.h"

namespace hearth::lua::uikit::testing {
namespace {

class UiTextFieldLuaTest : public UikitTest {
 protected:
  UiTextFieldLuaTest() {
    Exec(R"(
      main = UiPackageRegistry.inst:CreateObject("Hud", "Main")
      label = main:GetChild("label"))");
  }
};

TEST_F(UiTextFieldLuaTest, TextFormatMarkupSizeAndAlignment) {
  const Case cases[] = {
      {"text", "label.text = '暴击 999' return label.text", "暴击 999"},
      {"format from the package",
       "local f = label.textFormat return f.font .. ' ' .. f.size .. ' ' .. tostring(f.color)",
       "Main 24 RGBA(1.000, 0.533, 0.000, 1.000)"},
      {"a copy until assigned", "label.textFormat.size = 99 return label.textFormat.size", "24"},
      {"assigned",
       "local f = label.textFormat; f.size = 30; f.strokeWidth = 2; "
       "f.strokeColor = Color(0, 0, 1, 1); f.align = TextAlign.Right; label.textFormat = f "
       "local g = label.textFormat return g.size .. ' ' .. g.strokeWidth .. ' ' .. "
       "tostring(g.strokeColor) .. ' ' .. g.align",
       "30 2 RGBA(0.000, 0.000, 1.000, 1.000) 2"},
      {"new format", "local f = TextFormat() return f.size .. ' ' .. f.align", "12 0"},
      {"formats compare by value", "return TextFormat() == TextFormat()", "true"},
      {"markup", "label.markup = true return label.markup", "true"},
      {"auto size", "label.autoSize = TextAutoSize.Both return label.autoSize", "1"},
      {"align", "label.align = TextAlign.Center return label.textFormat.align", "1"},
      {"vertical align",
       "label.verticalAlign = TextVerticalAlign.Bottom return label.verticalAlign", "2"},
  };
  ExpectCases(cases);
}

TEST_F(UiTextFieldLuaTest, AFormatChangedFromScriptsReachesTheField) {
  Exec(R"(
    local f = label.textFormat
    f.color = Color(0, 1, 0, 0.5)
    label.textFormat = f)");
  auto label = state_->GetGlobal<std::shared_ptr<hearth::uikit::UiTextField>>("label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->format().color, 0x00FF0080u);
  EXPECT_EQ(state_->GetGlobal<std::shared_ptr<hearth::uikit::UiTextField>>("nothing"), nullptr);
}

}  // namespace
}  // namespace hearth::lua::uikit::testing
