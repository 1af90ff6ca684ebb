/*
 * Finds clips and nodes by linear search on the exact name or path; the first of several equal
 * entries is returned.
 */
#include "engine/model/model_data.h"

namespace hearth::engine {

std::shared_ptr<const AnimationClip> ModelData::FindAnimation(std::string_view name) const {
  for (const auto& clip : animations) {
    if (clip->name() == name) return clip;
  }
  return nullptr;
}

int ModelData::FindNode(std::string_view path) const {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].path == path) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace hearth::engine
