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
    throw TemplateError(path + ": not valid JSON at offset " + std::to_string(doc.GetErrorOffset()) +
                        ": " + rapidjson::GetParseError_En(doc.GetParseError()));
  }
  if (!doc.IsObject()) throw TemplateError(path + ": expected a JSON object");
  std::string name;
  const rapidjson::Value* objects = nullptr;
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    const std::string key = it->name.GetString();
    if (key == "name") {
      if (!it->value.IsString()) throw TemplateError(path + ": name: expected a string");
      name = it->value.GetString();
    } else if (key == "objects") {
      if (!it->value.IsArray()) throw TemplateError(path + ": objects: expected an array");
      objects = &it->value;
    } else {
      throw TemplateError(path + ": " + key + ": unknown key");
    }
  }
  if (name.empty()) throw TemplateError(path + ": name: missing scene name");

  std::vector<std::shared_ptr<ObjectTemplate>> templates;
  if (objects != nullptr) {
    for (rapidjson::SizeType i = 0; i < objects->Size(); ++i) {
      // Re-writing the object below recurses; refuse absurd nesting before it does.
      if (Depth((*objects)[i]) > kMaxDepth) {
        throw TemplateError(path + ": objects[" + std::to_string(i) + "]: nested deeper than " +
                            std::to_string(kMaxDepth) + " levels");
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
        throw TemplateError(prefix + "objects[" + std::to_string(i) + "]." + what);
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
