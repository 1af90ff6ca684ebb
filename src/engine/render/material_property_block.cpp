/*
 * Stores and looks up override values in one table per kind, through two shared helpers. No shader
 * is consulted and nothing is converted between kinds, so a name set as a float is not found by
 * GetInt, and one name can hold a value in several tables at once.
 */
#include "engine/render/material_property_block.h"

namespace hearth::engine {

namespace {

// Overwrites in place when the name exists, so the key string is built only for a new entry.
template <class Table, class T>
void BlockPut(Table& table, std::string_view name, T value) {
  auto it = table.find(name);
  if (it != table.end()) {
    it->second = std::move(value);
  } else {
    table.emplace(std::string(name), std::move(value));
  }
}

// T is deduced from the fallback alone, so the fallback must have the table's value type: passing
// 0 for the float table would return 2.5 as 2.
template <class Table, class T>
T BlockGet(const Table& table, std::string_view name, T fallback) {
  auto it = table.find(name);
  return it != table.end() ? it->second : fallback;
}

}  // namespace

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
  BlockPut(floats_, name, value);
}
void MaterialPropertyBlock::SetInt(std::string_view name, int value) {
  BlockPut(ints_, name, value);
}
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
  BlockPut(colors_, name, value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 value) {
  BlockPut(vectors_, name, value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::string texture) {
  BlockPut(textures_, name, std::move(texture));
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  return BlockGet(floats_, name, 0.0f);
}
int MaterialPropertyBlock::GetInt(std::string_view name) const {
  return BlockGet(ints_, name, 0);
}
Color MaterialPropertyBlock::GetColor(std::string_view name) const {
  return BlockGet(colors_, name, Color{0, 0, 0, 0});
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
  return BlockGet(vectors_, name, Vector4(0));
}
std::string MaterialPropertyBlock::GetTexture(std::string_view name) const {
  return BlockGet(textures_, name, std::string());
}

// Tells a value set to zero from one never set, which the getters cannot do.
bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
  return HasFloat(name) || HasInt(name) || HasColor(name) || HasVector(name) || HasTexture(name);
}

void MaterialPropertyBlock::Clear() {
  floats_.clear();
  ints_.clear();
  colors_.clear();
  vectors_.clear();
  textures_.clear();
}

// Counts entries, not their values, so a block holding a single zero is not empty.
bool MaterialPropertyBlock::isEmpty() const {
  return floats_.empty() && ints_.empty() && colors_.empty() && vectors_.empty() &&
         textures_.empty();
}

}  // namespace hearth::engine
