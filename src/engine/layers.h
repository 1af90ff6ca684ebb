#pragma once
// The engine's 32 named layers. Unknown names map to -1, the engine's "no layer" value.
#include <array>
#include <string>
#include <string_view>

namespace hearth::engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kNoLayer = -1;
  Layers();
  int NameToLayer(std::string_view name) const;
  std::string LayerToName(int layer) const;
  // Names a user layer (8 to 31); the built-in ones stay as they are.
  bool Define(int layer, std::string name);
  int GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace hearth::engine
