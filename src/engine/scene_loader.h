#pragma once
// Scene files: {"name": ..., "objects": [object template, ...]}. Every object is checked before
// any is created, so a bad file leaves the engine as it was.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hearth::engine {

class ComponentFactory;
class Engine;
class Layers;
class ObjectTemplate;
class Scene;

// A scene file read and checked against an engine's component types and layers, ready to be
// instantiated (any number of times). Holds the parsed objects and the document behind them.
class SceneFile {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  const std::vector<std::shared_ptr<ObjectTemplate>>& objects() const { return objects_; }
  // Every text the objects' component fields hold, once each, in file order (asset names among
  // them).
  std::vector<std::string> FieldTexts() const;

 private:
  friend std::shared_ptr<const SceneFile> ParseScene(std::string_view json, const std::string& path,
                                                     const ComponentFactory& factory,
                                                     const Layers& layers);
  std::string name_;
  std::string path_;
  std::vector<std::shared_ptr<ObjectTemplate>> objects_;
};

// Reads and checks a scene file against component types and layers (any thread, as long as
// they do not change meanwhile); throws TemplateError naming `path` and the field.
std::shared_ptr<const SceneFile> ParseScene(std::string_view json, const std::string& path,
                                            const ComponentFactory& factory, const Layers& layers);
// The same against the engine's component types and layers.
std::shared_ptr<const SceneFile> ParseScene(Engine& engine, std::string_view json,
                                            const std::string& path);

// Creates the file's scene and its objects, and makes it the active scene when `activate`. An
// object that cannot be made (a field's setter raised) takes the whole scene with it: the error
// propagates and nothing of the scene stays.
Scene& InstantiateScene(Engine& engine, const SceneFile& file, bool activate = true);

// ParseScene, then InstantiateScene. Throws TemplateError naming `path` and the field.
Scene& LoadScene(Engine& engine, std::string_view json, const std::string& path,
                 bool activate = true);

}  // namespace hearth::engine
