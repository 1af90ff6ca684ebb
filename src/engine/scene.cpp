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

void Scene::AddRoot(SceneObject& object) { roots_.push_back(Handle<SceneObject>(&object)); }

void Scene::RemoveRoot(const SceneObject& object) {
  const Handle<SceneObject> handle(&object);
  std::erase_if(roots_, [&](const auto& h) { return h == handle || h.IsNull(); });
}

}  // namespace hearth::engine
