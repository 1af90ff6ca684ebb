#include "engine/scene.h"

#include <algorithm>

#include "engine/scene_object.h"

namespace hearth::engine {

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& handle : roots_) {
    if (SceneObject* object = handle.Get(); object != nullptr) roots.push_back(object);
  }
  return roots;
}

void Scene::AddRoot(SceneObject& object) {
  roots_.push_back(Handle<SceneObject>(&object));
  object.listed_as_root_ = true;
}

void Scene::RemoveRoot(SceneObject& object) {
  // A new child was never listed (no scan of a large scene's roots for each one); an unloading
  // scene loses every root, and the engine drops the dead handles once at the end.
  if (!object.listed_as_root_) return;
  object.listed_as_root_ = false;
  if (!loaded_) return;
  const Handle<SceneObject> handle(&object);
  std::erase_if(roots_, [&](const auto& h) { return h == handle || h.IsNull(); });
}

}  // namespace hearth::engine
