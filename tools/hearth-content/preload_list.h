#pragma once
// The preload list "prefilelist.bytes": full asset names joined by single line feeds, no empty
// lines, no carriage returns, no line feed after the last name, every name once. Stateless.
#include <string>
#include <vector>

namespace hearth::tools {

class PreloadList {
 public:
  static constexpr const char* kAssetName = "Assets/Game/BuildResources/prefilelist.bytes";

  // Throws BuildError for no names at all, an empty name, a name with a line break, or a name given
  // twice.
  static std::string Compose(const std::vector<std::string>& names);
};

}  // namespace hearth::tools
