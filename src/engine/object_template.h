#pragma once
// Object templates: a JSON description of an object tree with its components and their editor
// fields, checked as a whole when parsed so that instantiating it cannot fail half way.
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
  ~ObjectTemplate();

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
