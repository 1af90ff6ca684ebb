#pragma once
// Shaders as data: a name, the properties it declares (type and default) and its level-of-detail
// variants. The library holds every shader of an engine by name, with the global LOD ceiling; the
// built-in definitions come from shader_definitions.json's schema (see docs/content-formats.md).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/result.h"
#include "engine/types.h"

namespace hearth::engine {

enum class ShaderPropertyType { Float, Int, Color, Vector, Texture };

// "Float", "Int", "Color", "Vector", "Texture" (the names shader and template files use).
std::string_view ShaderPropertyTypeName(ShaderPropertyType type);
std::optional<ShaderPropertyType> ParseShaderPropertyType(std::string_view name);

// A property value of any declared type; a texture is held by its asset name.
using ShaderValue = std::variant<float, int, Color, Vector4, std::string>;

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  ShaderValue default_value = 0.0f;
};

// One level-of-detail variant (a sub-shader): the variants are ordered by `lod`.
struct ShaderVariant {
  int lod = 0;
  std::string name;  // for logs and tools; may be empty
};

class ShaderLibrary;

// Scripts may hold a shader past its library (they share it), hence enable_shared_from_this.
class Shader : public std::enable_shared_from_this<Shader> {
 public:
  Shader(std::string name, std::vector<ShaderProperty> properties,
         std::vector<ShaderVariant> variants);

  const std::string& name() const { return name_; }
  bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
  const ShaderProperty* FindProperty(std::string_view name) const;
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  // Variants, lowest LOD first (at least one).
  const std::vector<ShaderVariant>& variants() const { return variants_; }

  // This shader's own ceiling; the effective one is min(this, the library's global maximum).
  int maximumLOD() const { return maximum_lod_; }
  void set_maximumLOD(int lod) { maximum_lod_ = lod; }
  // The variant drawn: the highest LOD not above the effective ceiling; with none, the lowest.
  const ShaderVariant& ActiveVariant(int global_maximum_lod) const;
  // The same with the global maximum of the library the shader sits in.
  const ShaderVariant& ActiveVariant() const;

 private:
  friend class ShaderLibrary;
  std::string name_;
  std::vector<ShaderProperty> properties_;
  std::vector<ShaderVariant> variants_;
  int maximum_lod_;
  const ShaderLibrary* library_ = nullptr;
};

// Per engine (engine.shaders()). Shaders live as long as the library; a redefinition replaces
// the shader's declaration in place, so materials that point at it stay valid.
class ShaderLibrary {
 public:
  // The name of the shader materials fall back to when theirs is unknown.
  static constexpr std::string_view kErrorShaderName = "Hidden/InternalErrorShader";
  // No ceiling by default: every variant may be drawn.
  static constexpr int kNoLODLimit = 2147483647;

  ShaderLibrary();  // with the built-in shaders
  ShaderLibrary(const ShaderLibrary&) = delete;
  ShaderLibrary& operator=(const ShaderLibrary&) = delete;

  Shader* Find(std::string_view name) const;
  // The fallback shader (always defined).
  Shader& error_shader() const;
  Shader& Define(std::string name, std::vector<ShaderProperty> properties,
                 std::vector<ShaderVariant> variants = {});
  // Shader definitions from JSON text (`{"shaders": [...]}`); `source` names the file in errors.
  // Nothing is defined when any entry is malformed.
  Result<int> DefineFromJson(std::string_view json, std::string_view source);
  std::vector<std::string> names() const;

  int globalMaximumLOD() const { return global_maximum_lod_; }
  void set_globalMaximumLOD(int lod) { global_maximum_lod_ = lod; }

 private:
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders_;
  int global_maximum_lod_ = kNoLODLimit;
};

}  // namespace hearth::engine
