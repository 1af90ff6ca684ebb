#include "host/ui/ui_windows_lua.h"

namespace hearth {

namespace {
using Registration = void (*)(lua::State&, engine::Engine&);

// Bases and field types before the classes that use them.
constexpr Registration kUiWindowsRegistrations[] = {
    &RegisterUILuaDataScript,           &RegisterGoWarperDataScript,
    &RegisterInjectionScript,           &RegisterUIInjectionScript,
    &RegisterWaitOneFrameRoutineScript, &RegisterUILogicScript,   &RegisterUIExtensionScript,
};
}  // namespace

void RegisterUiWindowsScriptApi(lua::State& state, engine::Engine& engine) {
  for (Registration registration : kUiWindowsRegistrations) registration(state, engine);
}

}  // namespace hearth
