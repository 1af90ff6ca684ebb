#pragma once
// Values the windows put into the host's own event arguments (the window, the binding record),
// whose std::any fields scripts read as plain script values: each becomes a lua::Value of the Lua
// host's state, so a script receives the same object it holds. Without a state the value itself
// is kept.
#include <any>
#include <memory>

namespace hearth {

namespace uikit {
class UiObject;
}
class UILuaData;

std::any ScriptAny(const std::shared_ptr<UILuaData>& luaData);
std::any ScriptAny(const std::shared_ptr<uikit::UiObject>& window);

}  // namespace hearth
