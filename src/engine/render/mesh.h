#pragma once
// Mesh data a renderer draws: per-vertex positions, normals, uvs, colours and up to four bone
// influences, triangle indices, the skin's bind poses and the bounds. Renderers share meshes as
// std::shared_ptr<const Mesh>; a writer (a model loader, a skeleton rebuilding its mesh each
// frame) fills one and hands it over.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"
#include "engine/types.h"

namespace hearth::engine {

// An axis-aligned box.
struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};  // half the size

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(Vector3 point) const;
  // Grows the box to hold `point`.
  void Encapsulate(Vector3 point);
  static Bounds FromMinMax(Vector3 min, Vector3 max);
  bool operator==(const Bounds&) const = default;
};

// Up to four bone influences of one vertex; unused slots have weight 0.
struct BoneWeight {
  std::array<int, 4> boneIndex{0, 0, 0, 0};
  std::array<float, 4> weight{0, 0, 0, 0};
  bool operator==(const BoneWeight&) const = default;
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Positions; setting them recalculates the bounds.
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void set_vertices(std::vector<Vector3> vertices);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& normals() const { return normals_; }
  void set_normals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    ++version_;
  }
  const std::vector<Vector2>& uv() const { return uv_; }
  void set_uv(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
  }
  const std::vector<Color>& colors() const { return colors_; }
  void set_colors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    ++version_;
  }
  // Three indices per triangle.
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  void set_triangles(std::vector<std::uint32_t> triangles) {
    triangles_ = std::move(triangles);
    ++version_;
  }
  const std::vector<BoneWeight>& boneWeights() const { return bone_weights_; }
  void set_boneWeights(std::vector<BoneWeight> weights) {
    bone_weights_ = std::move(weights);
    ++version_;
  }
  // One inverse bind matrix per bone of the skin.
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  void set_bindposes(std::vector<Matrix4x4> poses) {
    bindposes_ = std::move(poses);
    ++version_;
  }

  const Bounds& bounds() const { return bounds_; }
  void set_bounds(Bounds bounds) { bounds_ = bounds; }
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void Clear();
  // Moves with every change of the arrays, so a renderer knows when to upload the mesh again.
  std::uint64_t version() const { return version_; }

  // Checks the arrays agree: per-vertex arrays empty or one per vertex, indices in range and a
  // multiple of three, bone indices in range of the bind poses, weights not negative.
  Result<> Validate() const;

 private:
  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
  std::vector<BoneWeight> bone_weights_;
  std::vector<Matrix4x4> bindposes_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

// A unit cube about the origin: four vertices per face with the face's normal and uvs 0..1, so
// each face shows a whole texture.
std::shared_ptr<Mesh> MakeCubeMesh();

}  // namespace hearth::engine
