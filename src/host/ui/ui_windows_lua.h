#pragma once
// The script-bound windows as the scripts see them: UILuaData, Injection, UIInjection, UILogic
// (with the routine its WaitOneFrame hands out) and UIExtension, whose operations are also
// methods of the UI-form manager (ClientApp.UI:OpenUI(...)). Each class is registered by the
// function in the *_lua.cpp beside it.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers all of them; `engine` must outlive the state.
void RegisterUiWindowsScriptApi(lua::State& state, engine::Engine& engine);

void RegisterUILuaDataScript(lua::State& state, engine::Engine& engine);
void RegisterGoWarperDataScript(lua::State& state, engine::Engine& engine);
void RegisterInjectionScript(lua::State& state, engine::Engine& engine);
void RegisterUIInjectionScript(lua::State& state, engine::Engine& engine);
void RegisterWaitOneFrameRoutineScript(lua::State& state, engine::Engine& engine);
void RegisterUILogicScript(lua::State& state, engine::Engine& engine);
void RegisterUIExtensionScript(lua::State& state, engine::Engine& engine);
// The windows' events (window_events_lua.cpp).
void RegisterWindowEventArgsScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth
