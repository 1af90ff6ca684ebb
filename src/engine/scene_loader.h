#pragma once
// Scene files: {"name": ..., "objects": [object template, ...]}. Every object is checked before
// any is created, so a bad file leaves the engine as it was.
#include <string>
#include <string_view>

namespace hearth::engine {

class Engine;
class Scene;

// Creates a scene from the file's text, instantiates its objects and makes it the active scene
// when `activate`. Throws TemplateError naming `path` and the field.
Scene& LoadScene(Engine& engine, std::string_view json, const std::string& path, bool activate = true);

}  // namespace hearth::engine
