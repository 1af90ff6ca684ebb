#pragma once
// A game's project settings: the names of user layers 8-31, its own tags, and the layer pairs
// whose colliders do not meet. Read from the game folder's project-settings.json (format in
// docs/content-formats.md) by the player; tests pass one in EngineConfig.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"

namespace hearth::engine {

class Engine;

struct ProjectSettings {
  std::vector<std::pair<int, std::string>> layers;  // user layers, 8 to 31
  std::vector<std::string> tags;                    // beyond the built-in ones
  std::vector<std::pair<int, int>> ignored_layer_collisions;
};

inline constexpr const char* kProjectSettingsFile = "project-settings.json";

// Checks everything; an error names `source` and the field.
Result<ProjectSettings> ParseProjectSettings(std::string_view json, std::string_view source);
// The folder's settings file, or nullopt when it has none.
Result<std::optional<ProjectSettings>> ReadProjectSettings(const std::filesystem::path& folder);
// Names the layers, defines the tags and sets the layer matrix.
void ApplyProjectSettings(Engine& engine, const ProjectSettings& settings);

}  // namespace hearth::engine
