#pragma once
// Scene operations for scripts on top of the framework's scene manager; for now the path of the
// scene the game considers active.
#include <string>

namespace hearth {

class SceneExtension {
 public:
  static std::string ActiveScenePath;
};

}  // namespace hearth
