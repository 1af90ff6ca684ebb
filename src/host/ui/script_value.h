#pragma once
// Values the windows put into the host's own event arguments (the window, the binding record),
// whose std::any fields scripts read as plain script values. Each travels as its shared pointer:
// the pushers registered with the window scripts (RegisterUILuaDataScript, RegisterUILogicScript)
// hand a script the same object it holds, and nothing is converted unless a script reads it.
#include <any>
#include <memory>

namespace hearth {

namespace uikit {
class UiObject;
}
class UILuaData;

// Empty for none.
std::any ScriptAny(const std::shared_ptr<UILuaData>& luaData);
std::any ScriptAny(const std::shared_ptr<uikit::UiObject>& window);

}  // namespace hearth
