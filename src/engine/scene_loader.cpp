/*
 * Turns the JSON text of a scene into live objects in two stages. ParseScene picks a parser by how
 * deeply the text nests, checks the top-level keys and has each entry of the object list parsed
 * into a template, all collected in a SceneFile. InstantiateScene then makes a scene, points the
 * engine's creation scene at it and instantiates the templates in file order. If one of them
 * throws, the scene is unloaded and the error goes on to the caller. LoadScene runs both stages.
 */
#include "engine/scene_loader.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/object_template.h"

namespace hearth::engine {

namespace {
// The limit is inclusive and serves twice: text nesting above it selects the iterative parser, and
// an object whose depth exceeds it is refused.
constexpr int kMaxDepth = 1024;

// Nesting depth of a JSON value, without recursion.
int Depth(const rapidjson::Value& root) {
  int deepest = 0;
  // The root counts as level 1, so a plain number has depth 1 and [[5]] has depth 3.
  std::vector<std::pair<const rapidjson::Value*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [v, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    // Stops at the first value past the limit, so a result above kMaxDepth means "too deep" and
    // need not be the true depth.
    if (depth > kMaxDepth) return depth;
    if (v->IsArray()) {
      for (const auto& item : v->GetArray()) stack.emplace_back(&item, depth + 1);
    } else if (v->IsObject()) {
      for (const auto& m : v->GetObject()) stack.emplace_back(&m.value, depth + 1);
    }
  }
  return deepest;
}

// The deepest bracket nesting of a JSON text (outside strings): an upper bound of any value's
// depth in it.
int TextNesting(std::string_view json) {
  // Counts brackets without validating them; malformed text is left for the parser to report.
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string and brackets
        // after it are still ignored.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

std::vector<std::string> SceneFile::FieldTexts() const {
  std::vector<std::string> texts;
  // Holds views of the text handed to the callback, not of the copies in `texts`, whose strings
  // may move when the vector grows. That text must stay valid until the loop ends.
  std::unordered_set<std::string_view> seen;
  for (const auto& object : objects_) {
    object->ForEachFieldText([&](std::string_view text) {
      if (seen.insert(text).second) texts.emplace_back(text);
    });
  }
  return texts;
}

std::shared_ptr<const SceneFile> ParseScene(Engine& engine, std::string_view json,
                                            const std::string& path) {
  return ParseScene(json, path, engine.factories(), engine.layers());
}

std::shared_ptr<const SceneFile> ParseScene(std::string_view json, const std::string& path,
                                            const ComponentFactory& factory, const Layers& layers) {
  // Shared, since each template is parsed from a value inside this document and is given the
  // document along with it.
  auto doc = std::make_shared<rapidjson::Document>();
  // The recursive parser is the faster one; a text nested deep enough to strain the stack takes
  // the iterative one.
  const int nesting = TextNesting(json);
  if (nesting <= kMaxDepth) {
    doc->Parse(json.data(), json.size());
  } else {
    doc->Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  }
  if (doc->HasParseError()) {
    throw TemplateError("{}: not valid JSON at offset {}: {}", path, doc->GetErrorOffset(),
                        rapidjson::GetParseError_En(doc->GetParseError()));
  }
  if (!doc->IsObject()) throw TemplateError("{}: expected a JSON object", path);
  auto file = std::make_shared<SceneFile>();
  file->path_ = path;
  // Stays null when the file has no "objects" key, which is accepted and gives an empty scene.
  const rapidjson::Value* objects = nullptr;
  for (auto it = doc->MemberBegin(); it != doc->MemberEnd(); ++it) {
    const std::string key = it->name.GetString();
    if (key == "name") {
      if (!it->value.IsString()) throw TemplateError("{}: name: expected a string", path);
      file->name_ = it->value.GetString();
    } else if (key == "objects") {
      if (!it->value.IsArray()) throw TemplateError("{}: objects: expected an array", path);
      objects = &it->value;
    } else {
      throw TemplateError("{}: {}: unknown key", path, key);
    }
  }
  // Catches both an absent name and an empty one.
  if (file->name_.empty()) throw TemplateError("{}: name: missing scene name", path);
  if (objects != nullptr) {
    // Checking and walking the objects recurses; refuse absurd nesting before they do. The text
    // tells at once when no object can be that deep.
    const bool shallow = nesting <= kMaxDepth;
    file->objects_.reserve(objects->Size());
    for (rapidjson::SizeType i = 0; i < objects->Size(); ++i) {
      // For {"objects":[{"a":1}]} the text nests 3 deep while the object's own depth is 2, so a
      // text within the limit cannot hold an object beyond it and the walk is skipped.
      if (!shallow && Depth((*objects)[i]) > kMaxDepth) {
        throw TemplateError("{}: objects[{}]: nested deeper than {} levels", path, i, kMaxDepth);
      }
      file->objects_.push_back(ObjectTemplate::Parse(
          doc, (*objects)[i], path, fmt::format("objects[{}]", i), factory, layers));
    }
  }
  return file;
}

Scene& InstantiateScene(Engine& engine, const SceneFile& file, bool activate) {
  Scene& scene = engine.CreateScene(file.name(), file.path());
  // Kept because code that runs while objects are made may unload the scene, after which the
  // reference `scene` must not be used. Later steps look the scene up again by this number.
  const int handle = scene.handle();
  // New roots go to the scene being made without making it the active one: listeners of the
  // active scene hear nothing unless `activate`.
  Scene* outer = engine.creation_scene_;
  engine.creation_scene_ = &scene;
  // Declared outside the try so that the handler can name the object that failed.
  std::size_t index = 0;
  try {
    for (; index < file.objects().size(); ++index) file.objects()[index]->Instantiate(engine);
  } catch (const std::exception& e) {
    // Restored before the unload, so the engine no longer points at a scene that is going away.
    engine.creation_scene_ = outer;
    if (Scene* made = engine.GetSceneByHandle(handle)) engine.UnloadScene(*made);
    throw TemplateError("{}: objects[{}]: {}", file.path(), index, e.what());
  } catch (...) {
    // Exceptions not derived from std::exception get the same cleanup but pass on unchanged, as
    // they have no message to wrap.
    engine.creation_scene_ = outer;
    if (Scene* made = engine.GetSceneByHandle(handle)) engine.UnloadScene(*made);
    throw;
  }
  engine.creation_scene_ = outer;
  Scene* made = engine.GetSceneByHandle(handle);
  if (made == nullptr) {
    throw TemplateError("{}: the scene was unloaded while its objects were being made",
                        file.path());
  }
  if (activate) engine.SetActiveScene(*made);
  return *made;
}

Scene& LoadScene(Engine& engine, std::string_view json, const std::string& path, bool activate) {
  // The temporary shared pointer lives until the whole expression ends, which keeps the SceneFile
  // alive during instantiation.
  return InstantiateScene(engine, *ParseScene(engine, json, path), activate);
}

}  // namespace hearth::engine
