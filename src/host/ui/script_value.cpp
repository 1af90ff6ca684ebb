#include "host/ui/script_value.h"

#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/ui/ui_lua_data.h"
#include "lua/stack.h"
#include "lua/stack_guard.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

namespace {
template <class T>
std::any ToScript(const std::shared_ptr<T>& value) {
  if (!value) return {};
  LuaComponent* host = ClientApp::Lua.Get();
  lua::State* state = host != nullptr ? host->Env() : nullptr;
  if (state == nullptr) return value;
  lua_State* L = state->get();
  lua::StackRestore restore(L);
  if (!lua_checkstack(L, 1)) return value;
  lua::detail::PushArgument(L, value);
  return lua::Value::FromStack(L, -1);
}
}  // namespace

std::any ScriptAny(const std::shared_ptr<UILuaData>& luaData) {
  return ToScript(luaData);
}

std::any ScriptAny(const std::shared_ptr<uikit::UiObject>& window) {
  return ToScript(window);
}

}  // namespace hearth
