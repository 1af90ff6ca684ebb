#pragma once
// The file name of a window's asset path without folder and extension
// ("Assets/Game/BuildResources/UI/Prefabs/Bag.template" gives "Bag"): the window's name.
#include <filesystem>
#include <string>

namespace hearth {

inline std::string WindowFileName(const std::string& assetPath) {
  return std::filesystem::path(assetPath).stem().string();
}

}  // namespace hearth
