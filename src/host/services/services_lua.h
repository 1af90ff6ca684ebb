#pragma once
// The content services as the scripts see them: the framework's web-request and download
// managers with their events, the load-bytes callbacks and image loaders, WebRequestEvent,
// WebRequestEventRegister, CustomResourceComponent, the localization manager's dictionary with
// LocalizationHelper, LocalizationData, StringInfos, StringItem and XMLUtility. Each class is
// registered by the function in the *_lua.cpp beside it (the framework's classes here, since the
// framework knows no Lua).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers all of them; `engine` must outlive the state.
void RegisterServicesScriptApi(lua::State& state, engine::Engine& engine);

void RegisterWebRequestComponentScript(lua::State& state, engine::Engine& engine);
void RegisterWebRequestEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterDownloadComponentScript(lua::State& state, engine::Engine& engine);
void RegisterDownloadEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterLoadBytesCallbacksScript(lua::State& state, engine::Engine& engine);
void RegisterImageLoaderScript(lua::State& state, engine::Engine& engine);
void RegisterWebRequestEventScript(lua::State& state, engine::Engine& engine);
void RegisterWebRequestEventRegisterScript(lua::State& state, engine::Engine& engine);
void RegisterCustomResourceComponentScript(lua::State& state, engine::Engine& engine);
void RegisterLocalizationManagerScript(lua::State& state, engine::Engine& engine);
void RegisterLocalizationHelperScript(lua::State& state, engine::Engine& engine);
void RegisterLocalizationDataScript(lua::State& state, engine::Engine& engine);
void RegisterStringInfosScript(lua::State& state, engine::Engine& engine);
void RegisterStringItemScript(lua::State& state, engine::Engine& engine);
void RegisterXMLUtilityScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth
