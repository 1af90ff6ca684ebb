#pragma once
// Object templates: a JSON description of an object tree with its components and their editor
// fields, checked as a whole when parsed so that instantiating it cannot fail half way.
#include <rapidjson/fwd.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/error.h"

namespace hearth::engine {

class ComponentFactory;
class Engine;
class Layers;
class SceneObject;
class Transform;

// Malformed template: the message names the file and the field ("file: children[0].tag: ...").
class TemplateError : public Error {
 public:
  using Error::Error;
};

class ObjectTemplate {
 public:
  // Parses and checks `json` against the engine's component types and layers; throws TemplateError.
  static std::shared_ptr<ObjectTemplate> Parse(std::string_view json, std::string source_name,
                                               const ComponentFactory& factory,
                                               const Layers& layers);
  // The same for one value of a larger document (a scene's object), kept alive with it; errors
  // name `field_path` ("objects[3]") before the field.
  static std::shared_ptr<ObjectTemplate> Parse(std::shared_ptr<const rapidjson::Document> document,
                                               const rapidjson::Value& value,
                                               std::string source_name, std::string field_path,
                                               const ComponentFactory& factory,
                                               const Layers& layers);
  ~ObjectTemplate();

  // Calls `visit` with every text in the components' field values of the whole tree (inside
  // arrays and objects too), in file order: the names of the assets the tree will load.
  void ForEachFieldText(const std::function<void(std::string_view)>& visit) const;

  const std::string& source_name() const { return source_name_; }
  const std::string& root_name() const;

  // Creates the tree under `parent` (or as a root of the active scene). Behaviours wake once the
  // whole tree exists and its fields are set.
  SceneObject& Instantiate(Engine& engine, Transform* parent = nullptr) const;

  struct Node;

 private:
  ObjectTemplate() = default;
  std::string source_name_;
  std::unique_ptr<Node> root_;
  friend struct TemplateParser;
};

}  // namespace hearth::engine
