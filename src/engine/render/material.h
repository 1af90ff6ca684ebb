#pragma once
// A material: a shader and the values of the properties that shader declares. Held as
// std::shared_ptr<Material>; copying one gives an independent material (a renderer's instance).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/shader.h"
#include "engine/types.h"

namespace hearth::engine {

class Material {
 public:
  // A null shader is a programming error; callers pass the library's error shader instead.
  explicit Material(const Shader* shader);
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  Shader* shader() const { return shader_; }
  // Values already set stay; those the new shader does not declare are hidden until a shader
  // that declares them again is set.
  void set_shader(Shader* shader);

  // Declared by the shader. Set of an undeclared property is ignored and Get gives the type's
  // zero; a declared property that was never set reads as the shader's default.
  bool HasProperty(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  int GetInt(std::string_view name) const;
  void SetInt(std::string_view name, int value);
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value);
  // Textures by asset name ("" when none).
  std::string GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::string texture);

  // Shorthands for "_Color" and "_MainTex", as scripts know them.
  Color color() const { return GetColor("_Color"); }
  void set_color(Color value) { SetColor("_Color", value); }
  std::string mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(std::string texture) { SetTexture("_MainTex", std::move(texture)); }

  // The value a draw uses for a declared property: set, or the shader's default. Null when the
  // shader lacks it.
  const ShaderValue* FindValue(std::string_view name) const;
  // Sets a value of the declared type, converting numbers and colour/vector where they agree.
  // False (nothing set) when the shader lacks the property or the kinds differ.
  bool SetValue(std::string_view name, const ShaderValue& value);

  // Copies every value of `other` that this material's shader declares.
  void CopyPropertiesFromMaterial(const Material& other);

 private:
  Shader* shader_;
  std::string name_;
  std::map<std::string, ShaderValue, std::less<>> values_;
};

}  // namespace hearth::engine
