/*
 * Manages a renderer's material slots and property block, computes skinning matrices from bones,
 * and records and ages a trail's points. materials_ and instanced_ run in parallel, so each method
 * that changes the slots updates both, and material() and materials() read the flag to decide
 * whether a slot must be copied first. A trail is driven from LateUpdate through Advance, which
 * drops old points before it may record a new one.
 */
#include "engine/render/renderer.h"

#include <glm/geometric.hpp>

#include "engine/engine.h"

namespace hearth::engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    instanced_.push_back(false);
  } else {
    materials_.front() = std::move(material);
    instanced_.front() = false;
  }
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty() || materials_.front() == nullptr) return nullptr;
  // The flag makes later calls return the same copy, so changes made through it persist and the
  // shared asset stays untouched.
  if (!instanced_.front()) {
    auto copy = std::make_shared<Material>(*materials_.front());
    copy->set_name(copy->name() + " (Instance)");
    materials_.front() = std::move(copy);
    instanced_.front() = true;
  }
  return materials_.front();
}

void Renderer::set_material(std::shared_ptr<Material> material) {
  // Assigning counts as this renderer's own: material() hands it back as it is.
  set_sharedMaterial(std::move(material));
  instanced_.front() = materials_.front() != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (instanced_[i] || materials_[i] == nullptr) continue;
    auto copy = std::make_shared<Material>(*materials_[i]);
    copy->set_name(copy->name() + " (Instance)");
    materials_[i] = std::move(copy);
    instanced_[i] = true;
  }
  return materials_;
}

void Renderer::set_materials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  instanced_.clear();
  // Null slots stay unflagged, as in set_material.
  for (const auto& m : materials_) instanced_.push_back(m != nullptr);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
  out = block_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  block_ = block;
}

std::vector<Matrix4x4> SkinnedMeshRenderer::BoneMatrices() const {
  std::vector<Matrix4x4> out;
  const std::vector<Matrix4x4>* poses = mesh_ ? &mesh_->bindposes() : nullptr;
  out.reserve(bones_.size());
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const Transform* bone = bones_[i].Get();
    if (bone == nullptr) {
      // The identity holds the slot, so result i still belongs to bone i.
      out.emplace_back(1.0f);
      continue;
    }
    // Bones beyond the mesh's bind poses, or without a mesh, use an identity bind pose.
    const Matrix4x4 bind = poses != nullptr && i < poses->size() ? (*poses)[i] : Matrix4x4(1.0f);
    out.push_back(bone->localToWorldMatrix() * bind);
  }
  return out;
}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3(0);
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Advance(float seconds) {
  clock_ += seconds;
  // Read before ageing, so a trail that never had a point does not trigger autodestruct.
  const bool had_points = !points_.empty();
  // A point lives `time` seconds; the small slack keeps float sums of fixed steps on the grid.
  while (!points_.empty() && clock_ - points_.front().recorded_at >= time_ - 1e-5) {
    points_.pop_front();
  }
  if (emitting_) {
    const Vector3 here = transform().position();
    // Only movement adds points, so a resting object's trail runs out.
    if (!has_last_ || glm::distance(last_recorded_, here) >= min_vertex_distance_) {
      last_recorded_ = here;
      has_last_ = true;
      // With a zero time no point is stored, though the last position still moves on.
      if (time_ > 0) points_.push_back({here, clock_});
    }
  }
  // Checked after recording: a point added in this step keeps the object alive.
  if (autodestruct_ && had_points && points_.empty()) engine().Destroy(scene_object());
}

void TrailRenderer::Clear() {
  points_.clear();
  // The next emitting Advance then records whatever the distance; the clock runs on.
  has_last_ = false;
}

void TrailRenderer::LateUpdate() {
  Advance(engine().time().deltaTime());
}

}  // namespace hearth::engine
