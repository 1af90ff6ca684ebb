/*
 * Publishes four toolkit enumerations to scripts, each under its own name and with a description.
 * Each entry pairs the name a script writes with the C++ enumerator it stands for, so changing a
 * string breaks scripts that use it, while renaming an enumerator does not.
 */
#include "lua/class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/text_format.h"
#include "uikit/ui_root.h"
#include "uikit/ui_text_field.h"

namespace hearth::lua::uikit {

namespace kit = hearth::uikit;

// The engine parameter is unnamed because the enumerations need only the state.
void RegisterEnums(State& state, engine::Engine&) {
  Enum<kit::TextAlign>(state, "TextAlign",
                       {{"Left", kit::TextAlign::Left},
                        {"Center", kit::TextAlign::Center},
                        {"Right", kit::TextAlign::Right}},
                       "Horizontal alignment of a text field's text");
  Enum<kit::TextVerticalAlign>(state, "TextVerticalAlign",
                               {{"Top", kit::TextVerticalAlign::Top},
                                {"Middle", kit::TextVerticalAlign::Middle},
                                {"Bottom", kit::TextVerticalAlign::Bottom}},
                               "Vertical alignment of a text field's text");
  // The pairs are written out by hand, here as in the other lists, so a new enumerator stays out
  // of scripts until it gets an entry.
  Enum<kit::TextAutoSize>(state, "TextAutoSize",
                          {{"None", kit::TextAutoSize::None},
                           {"Both", kit::TextAutoSize::Both},
                           {"Height", kit::TextAutoSize::Height}},
                          "Whether a text field sizes itself to its text");
  Enum<kit::ScreenMatchMode>(state, "ScreenMatchMode",
                             {{"MatchWidthOrHeight", kit::ScreenMatchMode::MatchWidthOrHeight},
                              {"MatchWidth", kit::ScreenMatchMode::MatchWidth},
                              {"MatchHeight", kit::ScreenMatchMode::MatchHeight}},
                             "How the UI root fits the design resolution to the screen");
}

}  // namespace hearth::lua::uikit
