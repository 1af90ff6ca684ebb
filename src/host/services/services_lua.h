#pragma once
// The content services as the scripts see them: WebRequestEvent, WebRequestEventRegister,
// CustomResourceComponent, LocalizationHelper, LocalizationData, StringInfos, StringItem and
// XMLUtility. Each class is registered by the function in the *_lua.cpp beside it; the
// framework's managers and their events are registered with the other framework classes
// (src/lua/platform).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers all of them; `engine` must outlive the state.
void RegisterServicesScriptApi(lua::State& state, engine::Engine& engine);

void RegisterWebRequestEventScript(lua::State& state, engine::Engine& engine);
void RegisterWebRequestEventRegisterScript(lua::State& state, engine::Engine& engine);
void RegisterCustomResourceComponentScript(lua::State& state, engine::Engine& engine);
void RegisterQualitySettingComponentScript(lua::State& state, engine::Engine& engine);
void RegisterLocalizationHelperScript(lua::State& state, engine::Engine& engine);
void RegisterLocalizationDataScript(lua::State& state, engine::Engine& engine);
void RegisterStringInfosScript(lua::State& state, engine::Engine& engine);
void RegisterStringItemScript(lua::State& state, engine::Engine& engine);
void RegisterXMLUtilityScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth
