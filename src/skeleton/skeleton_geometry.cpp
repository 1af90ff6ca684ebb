/*
 * Turns a posed skeleton into one triangle list: the slots are walked in draw order and each
 * visible attachment appends its vertices and indices to the same buffers. Slots further forward
 * come later in the index list. The bones' world transforms are read as they stand, so they must
 * be refreshed before the geometry is built.
 */
#include "skeleton/skeleton_geometry.h"

#include <cmath>
#include <numbers>

namespace hearth::skeleton {

namespace {
void AddRegion(const RegionAttachment& r, const Slot& slot, SkeletonGeometry& out) {
  // Indices count from the vertices already present: with 8 in the buffer, this quad's indices are
  // 8, 9, 10, 10, 11, 8.
  const auto base = static_cast<std::uint32_t>(out.positions.size());
  const float angle = r.rotation * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(angle), sn = std::sin(angle);
  const float hw = r.width / 2 * r.scaleX, hh = r.height / 2 * r.scaleY;
  // Bottom left, bottom right, top right, top left.
  const engine::Vector2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  const engine::Vector2 uvs[4] = {
      {r.uv.x, r.uv.y}, {r.uv.z, r.uv.y}, {r.uv.z, r.uv.w}, {r.uv.x, r.uv.w}};
  for (int i = 0; i < 4; ++i) {
    const engine::Vector2 local{r.x + cs * corners[i].x - sn * corners[i].y,
                                r.y + sn * corners[i].x + cs * corners[i].y};
    const engine::Vector2 world = slot.bone().LocalToWorld(local);
    out.positions.push_back({world.x, world.y, 0});
    out.uvs.push_back(uvs[i]);
    out.colors.push_back(slot.color);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) out.indices.push_back(base + i);
}

void AddMesh(const MeshAttachment& m, const Slot& slot, const std::vector<Bone>& bones,
             SkeletonGeometry& out) {
  const auto base = static_cast<std::uint32_t>(out.positions.size());
  for (std::size_t v = 0; v < m.vertices.size(); ++v) {
    engine::Vector2 world{0, 0};
    for (const MeshAttachment::Influence& in : m.vertices[v]) {
      // Each influence places the vertex in its own bone's space, so world positions are blended:
      // weights of 0.5 at world x 2 and 4 give 3.
      world += in.weight * bones[static_cast<std::size_t>(in.bone)].LocalToWorld({in.x, in.y});
    }
    out.positions.push_back({world.x, world.y, 0});
    out.uvs.push_back(m.uvs[v]);
    out.colors.push_back(slot.color);
  }
  for (int i : m.triangles) out.indices.push_back(base + static_cast<std::uint32_t>(i));
}
}  // namespace

// Clearing a vector keeps its capacity, so rebuilding into the same object reuses the memory.
void SkeletonGeometry::Clear() {
  positions.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
}

void BuildGeometry(const Skeleton& skeleton, SkeletonGeometry& out) {
  out.Clear();
  for (const Slot* slot : skeleton.drawOrder()) {
    if (slot->attachment == nullptr || slot->color.a <= 0) continue;
    if (const auto* region = std::get_if<RegionAttachment>(&slot->attachment->shape)) {
      AddRegion(*region, *slot, out);
    } else if (const auto* mesh = std::get_if<MeshAttachment>(&slot->attachment->shape)) {
      AddMesh(*mesh, *slot, skeleton.bones(), out);
    }
  }
}

}  // namespace hearth::skeleton
