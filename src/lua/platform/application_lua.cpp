/*
 * Publishes the running application to Lua as one global table of static members, beside the enums
 * its values belong to. RegisterApplication creates a single class builder and hands it to the
 * three helpers, which add facts, folders and requests to the same table. The properties have
 * getters without setters, and each read asks the application again, so a value such as
 * internetReachability is current when the script reads it.
 */
#include <optional>

#include "engine/application.h"
#include "engine/engine.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Application;
using engine::NetworkReachability;
using engine::RuntimePlatform;

// The platform table is built in a loop because its names come from the engine's own list at run
// time, while Enum takes a braced list fixed in the source. Passing the TypeIndex of
// RuntimePlatform ties the table to the C++ type, as Enum does for NetworkReachability.
void RegisterEnums(State& state) {
  std::vector<std::pair<std::string, lua_Integer>> platforms;
  for (const auto& [platform, name] : engine::AllPlatforms()) {
    platforms.emplace_back(std::string(name), static_cast<lua_Integer>(platform));
  }
  state.registry().AddEnum(detail::TypeIndex<RuntimePlatform>(), "RuntimePlatform",
                           "The platform the game runs on (Application.platform)",
                           std::move(platforms));
  Enum<NetworkReachability>(
      state, "NetworkReachability",
      {{"NotReachable", NetworkReachability::NotReachable},
       {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
       {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}},
      "How the device reaches the internet (Application.internetReachability)");
}

// The getters capture the application by reference and stay registered after this function
// returns, so the application must outlive every script access to them.
void RegisterFacts(Class<Application>& cls, Application& app) {
  cls.StaticProperty(
         "platform", [&app] { return app.platform(); }, "a RuntimePlatform")
      .StaticProperty(
          "version", [&app] { return app.version(); }, "the application's version")
      .StaticProperty(
          "isMobilePlatform", [&app] { return app.isMobilePlatform(); }, "Android or iPhone")
      .StaticProperty(
          "isEditor", [&app] { return app.isEditor(); }, "running in the editor")
      .StaticProperty(
          "isBatchMode", [&app] { return app.isBatchMode(); },
          "running without a window or a player at the keys")
      .StaticProperty(
          "internetReachability", [&app] { return app.internetReachability(); },
          "a NetworkReachability");
}

void RegisterFolders(Class<Application>& cls, Application& app) {
  cls.StaticProperty(
         "dataPath", [&app] { return app.dataPath(); }, "the game's data folder")
      .StaticProperty(
          "persistentDataPath", [&app] { return app.persistentDataPath(); },
          "the folder that keeps files between runs")
      .StaticProperty(
          "temporaryCachePath", [&app] { return app.temporaryCachePath(); },
          "a folder for cached files the system may clear")
      .StaticProperty(
          "streamingAssetsPath", [&app] { return app.streamingAssetsPath(); },
          "the folder of files shipped with the game");
}

// Quit takes an optional so that a script may leave the code out: Quit() ends with 0, Quit(3) with
// 3. The default is written both in the parameter name and in value_or, so change the two
// together.
void RegisterRequests(Class<Application>& cls, Application& app) {
  cls.Static(
         "OpenURL", [&app](const std::string& url) { app.OpenURL(url); }, {"url"},
         "asks the system to open an address")
      .Static(
          "Quit", [&app](std::optional<int> code) { app.Quit(code.value_or(0)); }, {"exitCode = 0"},
          "the application ends at the end of this frame");
}
}  // namespace

void RegisterApplication(State& state, engine::Engine& engine) {
  RegisterEnums(state);
  Class<Application> cls(state, "Application", "Facts about the running application and device");
  RegisterFacts(cls, engine.application());
  RegisterFolders(cls, engine.application());
  RegisterRequests(cls, engine.application());
}

}  // namespace hearth::lua::platform
