#pragma once
// The triangles of a posed skeleton, in skeleton space: every slot's attachment in draw order,
// coloured by its slot. What the SkeletonAnimation behaviour copies into its mesh each frame.
#include <cstdint>
#include <vector>

#include "engine/types.h"
#include "skeleton/skeleton.h"

namespace hearth::skeleton {

struct SkeletonGeometry {
  std::vector<engine::Vector3> positions;
  std::vector<engine::Vector2> uvs;
  std::vector<engine::Color> colors;
  std::vector<std::uint32_t> indices;

  void Clear();
  bool empty() const { return indices.empty(); }
};

// Replaces `out` with the skeleton's attachments as posed by its bones' world transforms.
void BuildGeometry(const Skeleton& skeleton, SkeletonGeometry& out);

}  // namespace hearth::skeleton
