/*
 * Reads and writes a material's values by property name, with the shader's declarations deciding
 * what is accepted. Writes go through SetValue, which looks up the declared type, converts the
 * value to it and stores it in the map. Reads go through FindValue, which prefers the stored value
 * to the shader's default, and the typed getters then convert what they receive. Changing the
 * shader leaves the map alone, so a stored value can be of another kind than the one now declared.
 */
#include "engine/render/material.h"

#include <cmath>

#include "engine/error.h"

namespace hearth::engine {

namespace {

// Numbers read as either number kind, colours and vectors as each other; anything else as zero.
float MaterialAsFloat(const ShaderValue& v) {
  if (const auto* f = std::get_if<float>(&v)) return *f;
  if (const auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  return 0;
}
int MaterialAsInt(const ShaderValue& v) {
  if (const auto* i = std::get_if<int>(&v)) return *i;
  // Rounds to the nearest integer with halves away from zero, so 2.5 gives 3 and -2.5 gives -3; a
  // plain cast would give 2 and -2.
  if (const auto* f = std::get_if<float>(&v)) return static_cast<int>(std::lround(*f));
  return 0;
}
Vector4 MaterialAsVector(const ShaderValue& v) {
  if (const auto* c = std::get_if<Color>(&v)) return {c->r, c->g, c->b, c->a};
  if (const auto* x = std::get_if<Vector4>(&v)) return *x;
  return Vector4(0);
}
Color MaterialAsColor(const ShaderValue& v) {
  if (const auto* c = std::get_if<Color>(&v)) return *c;
  if (const auto* x = std::get_if<Vector4>(&v)) return {x->x, x->y, x->z, x->w};
  return {0, 0, 0, 0};
}

bool MaterialIsNumber(const ShaderValue& v) {
  return std::holds_alternative<float>(v) || std::holds_alternative<int>(v);
}
bool MaterialIsFourVector(const ShaderValue& v) {
  return std::holds_alternative<Color>(v) || std::holds_alternative<Vector4>(v);
}

}  // namespace

// Only a raw pointer is kept, so the shader must outlive the material. The material starts with
// the shader's name, and a later set_shader does not rename it.
Material::Material(const Shader* shader) : shader_(const_cast<Shader*>(shader)) {
  if (shader_ == nullptr) throw Error("a material needs a shader");
  name_ = shader_->name();
}

void Material::set_shader(Shader* shader) {
  if (shader == nullptr) throw Error("a material needs a shader");
  shader_ = shader;
}

bool Material::HasProperty(std::string_view name) const {
  return shader_->HasProperty(name);
}

const ShaderValue* Material::FindValue(std::string_view name) const {
  const ShaderProperty* declared = shader_->FindProperty(name);
  // The declaration is checked before the map, so a value left over from an earlier shader stays
  // hidden even though it is still stored.
  if (declared == nullptr) return nullptr;
  auto it = values_.find(name);
  return it != values_.end() ? &it->second : &declared->default_value;
}

bool Material::SetValue(std::string_view name, const ShaderValue& value) {
  const ShaderProperty* declared = shader_->FindProperty(name);
  if (declared == nullptr) return false;
  // The converted value is built before the map is touched, so a refused one leaves the earlier
  // value in place. For a Float property, int 3 is stored as 3.0f while a colour is refused.
  ShaderValue stored;
  switch (declared->type) {
    case ShaderPropertyType::Float:
      if (!MaterialIsNumber(value)) return false;
      stored = MaterialAsFloat(value);
      break;
    case ShaderPropertyType::Int:
      if (!MaterialIsNumber(value)) return false;
      stored = MaterialAsInt(value);
      break;
    case ShaderPropertyType::Color:
      if (!MaterialIsFourVector(value)) return false;
      stored = MaterialAsColor(value);
      break;
    case ShaderPropertyType::Vector:
      if (!MaterialIsFourVector(value)) return false;
      stored = MaterialAsVector(value);
      break;
    case ShaderPropertyType::Texture:
      if (!std::holds_alternative<std::string>(value)) return false;
      stored = value;
      break;
  }
  // The lookup takes the string_view directly, so a key string is built only when the name is
  // first stored.
  auto it = values_.find(name);
  if (it != values_.end()) {
    it->second = std::move(stored);
  } else {
    values_.emplace(std::string(name), std::move(stored));
  }
  return true;
}

float Material::GetFloat(std::string_view name) const {
  const ShaderValue* v = FindValue(name);
  return v != nullptr ? MaterialAsFloat(*v) : 0.0f;
}
// The result of SetValue is dropped here and in the other typed setters; a caller that must know
// whether the value was taken calls SetValue itself.
void Material::SetFloat(std::string_view name, float value) {
  SetValue(name, value);
}

int Material::GetInt(std::string_view name) const {
  const ShaderValue* v = FindValue(name);
  return v != nullptr ? MaterialAsInt(*v) : 0;
}
void Material::SetInt(std::string_view name, int value) {
  SetValue(name, value);
}

Color Material::GetColor(std::string_view name) const {
  const ShaderValue* v = FindValue(name);
  return v != nullptr ? MaterialAsColor(*v) : Color{0, 0, 0, 0};
}
void Material::SetColor(std::string_view name, Color value) {
  SetValue(name, value);
}

Vector4 Material::GetVector(std::string_view name) const {
  const ShaderValue* v = FindValue(name);
  return v != nullptr ? MaterialAsVector(*v) : Vector4(0);
}
void Material::SetVector(std::string_view name, Vector4 value) {
  SetValue(name, value);
}

std::string Material::GetTexture(std::string_view name) const {
  const ShaderValue* v = FindValue(name);
  const auto* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
  return s != nullptr ? *s : std::string();
}
void Material::SetTexture(std::string_view name, std::string texture) {
  SetValue(name, ShaderValue(std::move(texture)));
}

// Both loops write through SetValue, which skips names this shader lacks and kinds that do not
// convert. Values set here under names the other material does not supply stay.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  for (const ShaderProperty& p : other.shader_->properties()) {
    // FindValue falls back to the other shader's default, so a property never set there still
    // becomes an explicit value here and hides this shader's own default.
    if (const ShaderValue* v = other.FindValue(p.name)) SetValue(p.name, *v);
  }
  // Values the other material holds for properties its shader hides still carry over.
  for (const auto& [name, value] : other.values_) {
    if (!other.shader_->HasProperty(name)) SetValue(name, value);
  }
}

}  // namespace hearth::engine
