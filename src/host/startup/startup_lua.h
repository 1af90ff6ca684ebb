#pragma once
// The start-up classes as the scripts see them: the launch, update, preload, package and editor
// procedures, the version record, the update settings and PreLoadComponent with the assets it
// hands out, and the procedure bases scripts derive from. Each class is registered by the function
// in the *_lua.cpp beside it.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers all of them; `engine` must outlive the state.
void RegisterStartupScriptApi(lua::State& state, engine::Engine& engine);

void RegisterProcedureBaseScript(lua::State& state, engine::Engine& engine);
void RegisterProcedureLuaScript(lua::State& state, engine::Engine& engine);
void RegisterProcedurePCLuaScript(lua::State& state, engine::Engine& engine);
void RegisterAssetScript(lua::State& state, engine::Engine& engine);
void RegisterResourceVersionInfoScript(lua::State& state, engine::Engine& engine);
void RegisterBaseResourceUpdateSettingScript(lua::State& state, engine::Engine& engine);
void RegisterAndroidResourceUpdateSettingScript(lua::State& state, engine::Engine& engine);
void RegisterIOSResourceUpdateSettingScript(lua::State& state, engine::Engine& engine);
void RegisterWindowsResourceUpdateSettingScript(lua::State& state, engine::Engine& engine);
void RegisterProcedureLaunchScript(lua::State& state, engine::Engine& engine);
void RegisterProcedureUpdatableModeScript(lua::State& state, engine::Engine& engine);
void RegisterProcedurePackageModeScript(lua::State& state, engine::Engine& engine);
void RegisterProcedureEditorModeScript(lua::State& state, engine::Engine& engine);
void RegisterProcedurePreLoadScript(lua::State& state, engine::Engine& engine);
void RegisterPreLoadComponentScript(lua::State& state, engine::Engine& engine);
// The preloader's events (pre_load_events_lua.cpp).
void RegisterPreLoadEventArgsScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth
