#include "engine/scene_loader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/object_template.h"

namespace hearth::engine {

namespace {
constexpr int kMaxDepth = 1024;

// Nesting depth of a JSON value, without recursion.
int Depth(const rapidjson::Value& root) {
  int deepest = 0;
  std::vector<std::pair<const rapidjson::Value*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [v, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    if (depth > kMaxDepth) return depth;
    if (v->IsArray()) {
      for (const auto& item : v->GetArray()) stack.emplace_back(&item, depth + 1);
    } else if (v->IsObject()) {
      for (const auto& m : v->GetObject()) stack.emplace_back(&m.value, depth + 1);
    }
  }
  return deepest;
}
}  // namespace

Scene& LoadScene(Engine& engine, std::string_view json, const std::string& path, bool activate) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (doc.HasParseError()) {
    throw TemplateError("{}: not valid JSON at offset {}: {}", path, doc.GetErrorOffset(),
                        rapidjson::GetParseError_En(doc.GetParseError()));
  }
  if (!doc.IsObject()) throw TemplateError("{}: expected a JSON object", path);
  std::string name;
  const rapidjson::Value* objects = nullptr;
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    const std::string key = it->name.GetString();
    if (key == "name") {
      if (!it->value.IsString()) throw TemplateError("{}: name: expected a string", path);
      name = it->value.GetString();
    } else if (key == "objects") {
      if (!it->value.IsArray()) throw TemplateError("{}: objects: expected an array", path);
      objects = &it->value;
    } else {
      throw TemplateError("{}: {}: unknown key", path, key);
    }
  }
  if (name.empty()) throw TemplateError("{}: name: missing scene name", path);

  std::vector<std::shared_ptr<ObjectTemplate>> templates;
  if (objects != nullptr) {
    for (rapidjson::SizeType i = 0; i < objects->Size(); ++i) {
      // Re-writing the object below recurses; refuse absurd nesting before it does.
      if (Depth((*objects)[i]) > kMaxDepth) {
        throw TemplateError("{}: objects[{}]: nested deeper than {} levels", path, i, kMaxDepth);
      }
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      (*objects)[i].Accept(writer);
      try {
        templates.push_back(ObjectTemplate::Parse({buffer.GetString(), buffer.GetSize()}, path,
                                                  engine.factories(), engine.layers()));
      } catch (const TemplateError& e) {
        // Re-anchor the field path at this object.
        std::string what = e.what();
        const std::string prefix = path + ": ";
        if (what.rfind(prefix, 0) == 0) what = what.substr(prefix.size());
        throw TemplateError("{}objects[{}].{}", prefix, i, what);
      }
    }
  }
  Scene& scene = engine.CreateScene(name, path);
  Scene& previous = engine.active_scene();
  engine.SetActiveScene(scene);
  for (const auto& t : templates) t->Instantiate(engine);
  if (!activate) engine.SetActiveScene(previous);
  return scene;
}

}  // namespace hearth::engine
