#pragma once
// A loaded scene: its name and path, and the root objects that belong to it. The engine owns
// scenes and their objects.
#include <string>
#include <vector>

#include "engine/object.h"

namespace hearth::engine {

class SceneObject;

class Scene {
 public:
  Scene(int handle, std::string name, std::string path)
      : handle_(handle), name_(std::move(name)), path_(std::move(path)) {}

  int handle() const { return handle_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  bool isLoaded() const { return loaded_; }
  // Root objects in creation order (destroyed ones are left out).
  std::vector<SceneObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;
  void AddRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);
  int handle_;
  std::string name_;
  std::string path_;
  bool loaded_ = true;
  std::vector<Handle<SceneObject>> roots_;
};

}  // namespace hearth::engine
