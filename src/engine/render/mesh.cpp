/*
 * Maintains a mesh's bounds and version, derives its normals, checks its arrays and builds a cube.
 * Setting positions refreshes the bounds at once, but normals are derived only on request, so
 * vertices and triangles must both be in place before RecalculateNormals. The setters take arrays
 * of any length, leaving the arrays free to disagree while a mesh is being filled; Validate
 * compares them and belongs after the last setter.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace hearth::engine {

// Points on the faces count as inside.
bool Bounds::Contains(Vector3 point) const {
  const Vector3 lo = min(), hi = max();
  return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x &&
         point.y <= hi.y && point.z <= hi.z;
}

// A default box is the single point at the origin, not an empty box: adding (4, 4, 4) to it gives
// 0 to 4, so start from a first real point.
void Bounds::Encapsulate(Vector3 point) {
  *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}

// Expects lo <= hi on each axis. From 1 and 5 it gives centre 3 and extent 2.
Bounds Bounds::FromMinMax(Vector3 lo, Vector3 hi) {
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::set_vertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  ++version_;
  RecalculateBounds();
}

// Leaves the version alone, as that follows the arrays only. It replaces bounds given through
// set_bounds, and so does set_vertices.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size(), Vector3(0));
  // Comparing t + 2 leaves out an incomplete last triple without subtracting from an unsigned
  // size, which would wrap on an empty list.
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Validate may not have run yet, so a triangle with an index out of range is left out instead
    // of read.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // The cross product's length is twice the area, which weights larger faces more.
    const Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += n;
    sums[b] += n;
    sums[c] += n;
  }
  for (Vector3& n : sums) {
    const float len = glm::length(n);
    // A vertex in no triangle, or one whose face normals cancel out, has a zero sum; it gets the
    // up vector instead of a division by zero.
    n = len > 0 ? n / len : Vector3(0, 1, 0);
  }
  normals_ = std::move(sums);
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  bone_weights_.clear();
  bindposes_.clear();
  bounds_ = {};
  // Counts on instead of going back to 0, so whoever remembers an earlier version still sees a
  // change.
  ++version_;
}

Result<> Mesh::Validate() const {
  const std::size_t n = vertices_.size();
  auto per_vertex = [&](std::size_t size, const char* what) -> Result<> {
    if (size != 0 && size != n) {
      return Fail("mesh {}: {} {} for {} vertices", name_, size, what, n);
    }
    return Ok();
  };
  if (auto r = per_vertex(normals_.size(), "normals"); !r) return r;
  if (auto r = per_vertex(uv_.size(), "uvs"); !r) return r;
  if (auto r = per_vertex(colors_.size(), "colours"); !r) return r;
  if (auto r = per_vertex(bone_weights_.size(), "bone weights"); !r) return r;
  if (triangles_.size() % 3 != 0) {
    return Fail("mesh {}: {} triangle indices is not a multiple of 3", name_, triangles_.size());
  }
  for (std::size_t i = 0; i < triangles_.size(); ++i) {
    if (triangles_[i] >= n) {
      return Fail("mesh {}: triangle index {} is {}, past the {} vertices", name_, i, triangles_[i],
                  n);
    }
  }
  for (std::size_t v = 0; v < bone_weights_.size(); ++v) {
    const BoneWeight& w = bone_weights_[v];
    for (int k = 0; k < 4; ++k) {
      if (w.weight[k] < 0) return Fail("mesh {}: vertex {} has a negative bone weight", name_, v);
      // The bone index matters only where the slot has weight, so unused slots pass even without
      // bind poses.
      if (w.weight[k] > 0 &&
          (w.boneIndex[k] < 0 || static_cast<std::size_t>(w.boneIndex[k]) >= bindposes_.size())) {
        return Fail("mesh {}: vertex {} names bone {} of {}", name_, v, w.boneIndex[k],
                    bindposes_.size());
      }
    }
  }
  return Ok();
}

std::shared_ptr<Mesh> MakeCubeMesh() {
  auto mesh = std::make_shared<Mesh>("cube");
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> t;
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& normal : axes) {
    // The first edge direction must not be parallel to the normal, or the cross product below
    // would be zero.
    const Vector3 a = std::abs(normal.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Vector3 b = glm::cross(normal, a);
    const auto base = static_cast<std::uint32_t>(v.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      v.push_back(normal * 0.5f + a * (c[0] * 0.5f) + b * (c[1] * 0.5f));
      n.push_back(normal);
      uv.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    }
    // Each face adds four vertices, so the second one uses 4, 5, 6 and 4, 6, 7. As a x b equals
    // the normal, this order makes RecalculateNormals point outwards too.
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->set_vertices(std::move(v));
  mesh->set_normals(std::move(n));
  mesh->set_uv(std::move(uv));
  mesh->set_triangles(std::move(t));
  return mesh;
}

}  // namespace hearth::engine
