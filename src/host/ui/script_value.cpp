/*
 * Turns shared pointers into std::any values for event arguments, with a null pointer becoming an
 * empty any instead of one holding null.
 */
#include "host/ui/script_value.h"

namespace hearth {

namespace {
template <class T>
std::any ToScript(const std::shared_ptr<T>& value) {
  if (!value) return {};
  return value;
}
}  // namespace

std::any ScriptAny(const std::shared_ptr<UILuaData>& luaData) {
  return ToScript(luaData);
}

std::any ScriptAny(const std::shared_ptr<uikit::UiObject>& window) {
  return ToScript(window);
}

}  // namespace hearth
