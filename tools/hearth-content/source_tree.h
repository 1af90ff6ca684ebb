#pragma once
// The game's source tree as the content build sees it: every file under
// "Assets/Game/BuildResources/", with the full asset name it ships under (Lua sources become
// ".bytes" script containers) and its role. Owns nothing but the list.
#include <filesystem>
#include <string>
#include <vector>

namespace hearth::tools {

struct SourceAsset {
  enum class Role { GameScript, LaunchScript, Other };
  std::string name;  // "Assets/Game/BuildResources/..."
  std::filesystem::path file;
  Role role = Role::Other;
};

class SourceTree {
 public:
  static constexpr const char* kRoot = "Assets/Game/BuildResources";

  // Sorted by name. Throws BuildError for a missing root, a name the preload list cannot carry
  // (line breaks, backslashes) or two sources of one asset ("a.lua" beside "a.bytes").
  static std::vector<SourceAsset> Scan(const std::filesystem::path& source);
  // True when the tree held a hand-written preload list, which the build replaces.
  static bool HasHandWrittenPreloadList(const std::filesystem::path& source);
};

}  // namespace hearth::tools
