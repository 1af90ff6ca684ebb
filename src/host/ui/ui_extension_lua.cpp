/*
 * Gives the scripts the escape-key window list and the UI-form manager's window operations. The
 * two list operations are registered as plain statics, while those that take a UIComponent are
 * registered as its extensions, so a script can also call them as methods of that object. Calls go
 * straight to the UIExtension functions except CloseGroupUIEx, where a lambda first turns the
 * script's list of arbitrary values into strings. The parameter names and texts given here
 * describe the operations on the script side.
 */
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_forms/ui_component.h"
#include "host/ui/ui_extension.h"
#include "host/ui/ui_lua_data.h"
#include "host/ui/ui_windows_lua.h"
#include "lua/class.h"

namespace hearth {

namespace {
using E = UIExtension;
using framework::UIComponent;

// Each element of a script's list in its text form (tostring).
std::vector<std::string> TextsOf(const lua::State& state, const std::vector<lua::Value>& values) {
  // Looks up the global on each call, so a tostring that a script has replaced is the one that
  // runs. The list {"Bag", 7} becomes "Bag" and "7".
  const auto tostring = lua::Function<std::string(lua::Value)>(state.GetGlobal("tostring").ref());
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const lua::Value& value : values) texts.push_back(tostring(value));
  return texts;
}
}  // namespace

void RegisterUIExtensionScript(lua::State& state, engine::Engine&) {
  lua::Class<E>(state, "UIExtension",
                "The window list of the escape key and the UI-form manager's script-window "
                "operations (also methods of ClientApp.UI)")
      .Static("AddUIToList", &E::AddUIToList, {"id", "groupName"},
              "makes id the most recent window of a tracked group (Guide, Card, EffectUI, Box, "
              "MainUI, UI)")
      .Static("DelUIFromList", &E::DelUIFromList, {"id"}, "takes id off the list")
      .Extension<UIComponent>("EscapeUI", &E::EscapeUI, {"ui"},
                              "escapes the most recent window of the first non-empty list (Guide, "
                              "Card, EffectUI, Box, MainUI, UI)")
      .Extension<UIComponent>(
          "OpenUI", &E::OpenUI, {"ui", "assetName", "groupName", "luaData"},
          "serial id: opens the window asset UI/Prefabs/<assetName> with luaData naming its script")
      .Extension<UIComponent>("SafeCloseUIForm", &E::SafeCloseUIForm, {"ui", "id"},
                              "closes id if it is open or still loading")
      .Extension<UIComponent>("CloseAllUI", &E::CloseAllUI, {"ui"},
                              "closes every loaded form except those of the group \"Package\"")
      .Extension<UIComponent>("CloseGroupUI", &E::CloseGroupUI, {"ui", "groupName"},
                              "closes every form of the group")
      .Extension<UIComponent>(
          "CloseGroupUIEx",
          [&state](UIComponent& ui, const std::string& groupName,
                   const std::vector<lua::Value>& args) {
            // Converts before closing anything, so the native function compares plain strings with
            // the forms' file names.
            E::CloseGroupUIEx(ui, groupName, TextsOf(state, args));
          },
          {"ui", "groupName", "args"},
          "closes every form of the group whose asset file name is not among the texts of args");
}

}  // namespace hearth
