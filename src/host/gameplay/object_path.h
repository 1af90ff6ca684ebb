#pragma once
// How the gameplay behaviours' editor fields name other objects: a path below the behaviour's
// own object ("Layers/Far"; "" is the object itself), or, when nothing there has that path, the
// first object of that name anywhere in the loaded scenes (a light, a camera).
#include <string_view>

#include "engine/scene_object.h"

namespace hearth {

engine::SceneObject* FindGameplayObject(engine::SceneObject& from, std::string_view path);

}  // namespace hearth
