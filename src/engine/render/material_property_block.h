#pragma once
// Per-draw values a renderer lays over its material without touching it (a value type; the
// renderer keeps a copy). Each kind of value has its own table, as a draw reads them by kind.
#include <map>
#include <string>
#include <string_view>

#include "engine/types.h"

namespace hearth::engine {

class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetColor(std::string_view name, Color value);
  void SetVector(std::string_view name, Vector4 value);
  void SetTexture(std::string_view name, std::string texture);

  // A value that was never set reads as zero (a texture as "").
  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  Vector4 GetVector(std::string_view name) const;
  std::string GetTexture(std::string_view name) const;

  bool HasFloat(std::string_view name) const { return floats_.contains(name); }
  bool HasInt(std::string_view name) const { return ints_.contains(name); }
  bool HasColor(std::string_view name) const { return colors_.contains(name); }
  bool HasVector(std::string_view name) const { return vectors_.contains(name); }
  bool HasTexture(std::string_view name) const { return textures_.contains(name); }
  bool HasProperty(std::string_view name) const;

  void Clear();
  bool isEmpty() const;

  bool operator==(const MaterialPropertyBlock&) const = default;

 private:
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;
  Table<float> floats_;
  Table<int> ints_;
  Table<Color> colors_;
  Table<Vector4> vectors_;
  Table<std::string> textures_;
};

}  // namespace hearth::engine
