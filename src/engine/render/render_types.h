#pragma once
// The render components as object-template types ("MeshRenderer", "SkinnedMeshRenderer",
// "TrailRenderer", "ParticleSystemRenderer", "ParticleSystem", and "PostProcessVolume" of
// engine/render/post_process_types.h), and materials made by shader
// name. Field formats: docs/content-formats.md.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component_factory.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hearth::engine {

class Component;
class Engine;

// Template values of the render types, read (and so checked) before anything is created.
struct InlineMaterialProperty {
  std::string name;
  std::optional<ShaderPropertyType> type;  // given by the {"type", "value"} form
  ShaderValue value;
};
struct InlineMaterial {
  std::string shader;
  std::vector<InlineMaterialProperty> properties;
};
struct InlineMaterials {
  std::vector<InlineMaterial> list;
};
struct InlineMesh {
  std::shared_ptr<const Mesh> mesh;
};
// One material in the form of a renderer's "materials" entry ({"shader", "properties"}), for
// other components' template fields.
struct TemplateMaterial {
  InlineMaterial material;
};
// The material a template entry describes, its properties checked against its shader (unknown
// ones are logged with `owner`'s object name and skipped).
std::shared_ptr<Material> BuildTemplateMaterial(Component& owner, const InlineMaterial& spec);

namespace json_field {
template <>
struct Reader<InlineMesh> {
  static InlineMesh Read(const rapidjson::Value& v);
};
template <>
struct Reader<TemplateMaterial> {
  static TemplateMaterial Read(const rapidjson::Value& v);
};
}  // namespace json_field

void RegisterRenderTypes(ComponentFactory& factory);

// A material of the named shader; an unknown name gives the error shader
// ("Hidden/InternalErrorShader") and an error line naming it, so the object still shows.
std::shared_ptr<Material> MakeMaterial(Engine& engine, std::string_view shader_name);

}  // namespace hearth::engine
