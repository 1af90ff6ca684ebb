#include "host/scenes/scene_extension.h"

namespace hearth {

std::string SceneExtension::ActiveScenePath;

}  // namespace hearth
