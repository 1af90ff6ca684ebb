/*
 * Resolves a path from a starting object; a match below that object hides a same-named one
 * elsewhere, because the engine-wide search runs only when the local one fails.
 */
#include "host/gameplay/object_path.h"

#include "engine/engine.h"
#include "engine/transform.h"

namespace hearth {

engine::SceneObject* FindGameplayObject(engine::SceneObject& from, std::string_view path) {
  if (path.empty()) return &from;
  if (engine::Transform* below = from.transform().Find(path)) return &below->scene_object();
  return from.engine().Find(path);
}

}  // namespace hearth
