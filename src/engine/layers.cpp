/*
 * Keeps a table of 32 layer names and turns names into indices and bit masks; an unnamed slot is
 * an empty string.
 */
#include "engine/layers.h"

namespace hearth::engine {

Layers::Layers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int Layers::NameToLayer(std::string_view name) const {
  // Without this test, an empty name would match the first unnamed slot, 3.
  if (name.empty()) return kNoLayer;
  for (int i = 0; i < kCount; ++i) {
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  }
  return kNoLayer;
}

std::string Layers::LayerToName(int layer) const {
  if (layer < 0 || layer >= kCount) return {};
  return names_[static_cast<std::size_t>(layer)];
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 8 || layer >= kCount) return false;
  names_[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) const {
  int mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    // Unknown names add no bit. "Default" and "UI" give 1 | 32 = 33.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

}  // namespace hearth::engine
