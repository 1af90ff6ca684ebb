#pragma once
// The engines a fuzz target parses against, made once per process and kept for every input: one
// with the engine's own component types only (templates and scenes made from the input are
// instantiated there), and one with the host's types registered as the player does (the
// framework's managers live there). Both keep their folders in one temporary folder.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "host/host.h"
#include "support/test_engine.h"

namespace hearth::fuzz {

inline const std::filesystem::path& WorldFolder() {
  // Removed at exit; the engines that use it are never destroyed, so none writes there after.
  static const hearth::testing::TempDir folder;
  return folder.path();
}

inline engine::Engine& EngineOnlyWorld() {
  static engine::Engine* world =
      hearth::testing::MakeEngine(hearth::testing::TestConfig(WorldFolder() / "engine"), 0.02)
          .release();
  return *world;
}

// The host's component types, and the start scene's managers that the parsers reach.
inline engine::Engine& HostWorld() {
  static engine::Engine* world = [] {
    engine::Engine* engine =
        hearth::testing::MakeEngine(hearth::testing::TestConfig(WorldFolder() / "host"), 0.02)
            .release();
    RegisterHost(engine->factories());
    engine::LoadScene(*engine, R"({"name": "Start", "objects": [
        {"name": "Localization", "components": [{"type": "LocalizationComponent"}]},
        {"name": "Setting", "components": [{"type": "SettingComponent"}]}]})",
                      "Assets/Game/Start.scene");
    engine->RunFrame();
    return engine;
  }();
  return *world;
}

// A file of this process's own, rewritten for every input of a target that reads files.
inline std::filesystem::path InputFile(const std::string& name) {
  return WorldFolder() / name;
}

}  // namespace hearth::fuzz
