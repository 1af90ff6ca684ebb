/*
 * Registers three script classes for drawing: Shader, Material and MaterialPropertyBlock. Scripts
 * find a Shader by name instead of building one, construct a Material from a shader or from
 * another material, and start a property block empty. Only the shader class needs the engine, for
 * the name lookup and the global detail ceiling. The typed getters and setters bind straight to
 * the engine's members; lambdas appear where an argument has to be checked, an object created or
 * the engine asked.
 */
#include <optional>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/shader.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Color;
using engine::Material;
using engine::MaterialPropertyBlock;
using engine::Shader;
using engine::Vector4;

// There are two detail ceilings: maximumLOD belongs to one shader, while globalMaximumLOD is a
// static property kept by the engine's shader collection and holds for all shaders. activeLOD is
// worked out from the active variant on each read, so a change to either ceiling shows up the next
// time a script asks. The engine is captured by reference and must outlive these functions.
void RegisterShaderClass(State& state, engine::Engine& engine) {
  Class<Shader>(state, "Shader", "A shader: the properties it declares and its detail levels")
      .Property("name", &Shader::name, "its name, as Shader.Find takes it")
      .Property("maximumLOD", &Shader::maximumLOD, &Shader::set_maximumLOD,
                "the highest detail level it draws (below Shader.globalMaximumLOD)")
      .Property(
          "activeLOD", [](const Shader& s) { return s.ActiveVariant().lod; },
          "the detail level it draws now: the highest under both ceilings, else its lowest")
      .Method("HasProperty", &Shader::HasProperty, {"name"}, "whether it declares the property")
      .Static(
          "Find", [&engine](std::string_view name) { return engine.shaders().Find(name); },
          {"name"}, "the shader of that name, or nil")
      .StaticProperty(
          "globalMaximumLOD", [&engine] { return engine.shaders().globalMaximumLOD(); },
          [&engine](int lod) { engine.shaders().set_globalMaximumLOD(lod); },
          "the highest detail level any shader draws");
}

// The two constructors are told apart by the argument's type, a Shader or a Material. Both places
// where a script supplies a shader, the first constructor and the shader setter, refuse nil, so
// neither can leave a material without one. Setting a property the shader lacks is ignored, not
// raised, so a script that needs to know asks HasProperty first.
void RegisterMaterialClass(State& state) {
  Class<Material>(state, "Material", "A shader with values for the properties it declares")
      .Constructor(
          [](const Shader* shader) {
            // nil from a script arrives here as a null pointer. The check runs before anything is
            // allocated, so a refused call leaves no half-made material.
            if (shader == nullptr) throw std::invalid_argument("Material: a shader is needed");
            // The material is held by shared_ptr, so it lives as long as the script or another
            // holder keeps it. The shader goes in as a plain pointer, and this call hands over no
            // ownership of it.
            return std::make_shared<Material>(shader);
          },
          {"shader"}, "a material of that shader, every property at its default")
      .Constructor([](const Material& source) { return std::make_shared<Material>(source); },
                   {"source"}, "a copy of another material")
      .Property("name", &Material::name, &Material::set_name, "its name")
      .Property(
          "shader", &Material::shader,
          [](Material& m, Shader* shader) {
            // Checked before set_shader, so a refused assignment leaves the material with its old
            // shader and values.
            if (shader == nullptr)
              throw std::invalid_argument("Material.shader: a shader is needed");
            m.set_shader(shader);
          },
          "its shader; values already set stay for the properties the new one declares")
      .Property("color", &Material::color, &Material::set_color, "the \"_Color\" property")
      .Property("mainTexture", &Material::mainTexture, &Material::set_mainTexture,
                "the texture name of \"_MainTex\"")
      .Method("HasProperty", &Material::HasProperty, {"name"},
              "whether its shader declares the property")
      .Method("GetFloat", &Material::GetFloat, {"name"},
              "the value, its default when unset, 0 when the shader lacks it")
      .Method("SetFloat", &Material::SetFloat, {"name", "value"},
              "sets a declared property; ignored when the shader lacks it")
      .Method("GetInt", &Material::GetInt, {"name"}, "as GetFloat, for whole numbers")
      .Method("SetInt", &Material::SetInt, {"name", "value"}, "as SetFloat, for whole numbers")
      .Method("GetColor", &Material::GetColor, {"name"}, "as GetFloat, for colours")
      .Method("SetColor", &Material::SetColor, {"name", "value"}, "as SetFloat, for colours")
      .Method("GetVector", &Material::GetVector, {"name"}, "as GetFloat, for vectors")
      .Method("SetVector", &Material::SetVector, {"name", "value"}, "as SetFloat, for vectors")
      .Method("GetTexture", &Material::GetTexture, {"name"}, "the texture name, \"\" for none")
      .Method("SetTexture", &Material::SetTexture, {"name", "texture"},
              "sets a texture property by texture name")
      .Method("CopyPropertiesFromMaterial", &Material::CopyPropertiesFromMaterial, {"source"},
              "takes every value of the other material that its own shader declares");
}

// Reading an unset value raises no error but gives a zero or empty one, so a getter alone can't
// show whether a value was set: GetFloat gives 0 both for a number set to 0 and for one that was
// never set. HasFloat is true only in the first case, and the other Has methods do the same for
// their kinds.
void RegisterPropertyBlockClass(State& state) {
  Class<MaterialPropertyBlock>(
      state, "MaterialPropertyBlock",
      "Values a renderer draws with over its material, without changing the material")
      .Constructor<>("an empty block")
      .Method("SetFloat", &MaterialPropertyBlock::SetFloat, {"name", "value"}, "sets a number")
      .Method("SetInt", &MaterialPropertyBlock::SetInt, {"name", "value"}, "sets a whole number")
      .Method("SetColor", &MaterialPropertyBlock::SetColor, {"name", "value"}, "sets a colour")
      .Method("SetVector", &MaterialPropertyBlock::SetVector, {"name", "value"}, "sets a vector")
      .Method("SetTexture", &MaterialPropertyBlock::SetTexture, {"name", "texture"},
              "sets a texture by name")
      .Method("GetFloat", &MaterialPropertyBlock::GetFloat, {"name"}, "the number, 0 when unset")
      .Method("GetInt", &MaterialPropertyBlock::GetInt, {"name"}, "the whole number, 0 when unset")
      .Method("GetColor", &MaterialPropertyBlock::GetColor, {"name"},
              "the colour, (0, 0, 0, 0) when unset")
      .Method("GetVector", &MaterialPropertyBlock::GetVector, {"name"},
              "the vector, zero when unset")
      .Method("GetTexture", &MaterialPropertyBlock::GetTexture, {"name"},
              "the texture name, \"\" when unset")
      .Method("HasFloat", &MaterialPropertyBlock::HasFloat, {"name"}, "whether a number is set")
      .Method("HasInt", &MaterialPropertyBlock::HasInt, {"name"}, "whether a whole number is set")
      .Method("HasColor", &MaterialPropertyBlock::HasColor, {"name"}, "whether a colour is set")
      .Method("HasVector", &MaterialPropertyBlock::HasVector, {"name"}, "whether a vector is set")
      .Method("HasTexture", &MaterialPropertyBlock::HasTexture, {"name"},
              "whether a texture is set")
      .Method("HasProperty", &MaterialPropertyBlock::HasProperty, {"name"},
              "whether a value of any kind is set")
      .Method("Clear", &MaterialPropertyBlock::Clear, "removes every value")
      .Property("isEmpty", &MaterialPropertyBlock::isEmpty, "whether no value is set");
}
}  // namespace

// The three helpers share no state, and only the first captures the engine; materials and blocks
// work on themselves alone.
void RegisterShaders(State& state, engine::Engine& engine) {
  RegisterShaderClass(state, engine);
  RegisterMaterialClass(state);
  RegisterPropertyBlockClass(state);
}

}  // namespace hearth::lua::platform
