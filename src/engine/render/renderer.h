#pragma once
// Renderers: what an object draws with which materials, per-draw property blocks and shadow
// casting. A renderer is a behaviour (enabled flag, and the trail needs the frame's updates).
// sharedMaterial is the asset everyone may share; material() gives this renderer its own copy,
// made once, and from then on the renderer draws with that copy.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/types.h"

namespace hearth::engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
 public:
  // The first material slot (null when there is none).
  std::shared_ptr<Material> sharedMaterial() const;
  void set_sharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own instance of the first slot: copied from the shared material on first
  // use (named "<name> (Instance)"), then kept. Null when the renderer has no material.
  std::shared_ptr<Material> material();
  void set_material(std::shared_ptr<Material> material);
  // Own instances of every slot, as material() does for the first.
  std::vector<std::shared_ptr<Material>> materials();
  // Assigned materials count as this renderer's own: materials() hands them back as they are.
  void set_materials(std::vector<std::shared_ptr<Material>> materials);

  // Copies the renderer's block into `out` (empty when none was set).
  void GetPropertyBlock(MaterialPropertyBlock& out) const;
  // Keeps a copy; an empty block removes it.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  const MaterialPropertyBlock& property_block() const { return block_; }

  ShadowCastingMode shadowCastingMode() const { return shadow_casting_mode_; }
  void set_shadowCastingMode(ShadowCastingMode mode) { shadow_casting_mode_ = mode; }
  bool receiveShadows() const { return receive_shadows_; }
  void set_receiveShadows(bool receive) { receive_shadows_ = receive; }
  int sortingOrder() const { return sorting_order_; }
  void set_sortingOrder(int order) { sorting_order_ = order; }
  const std::string& sortingLayerName() const { return sorting_layer_name_; }
  void set_sortingLayerName(std::string name) { sorting_layer_name_ = std::move(name); }
  // Enabled and on an object active in the hierarchy.
  bool isVisible() const { return is_active_and_enabled(); }

 protected:
  explicit Renderer(SceneObject& owner) : Behaviour(owner) {}

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;  // per slot: the slot holds this renderer's own copy
  MaterialPropertyBlock block_;
  ShadowCastingMode shadow_casting_mode_ = ShadowCastingMode::On;
  bool receive_shadows_ = true;
  int sorting_order_ = 0;
  std::string sorting_layer_name_ = "Default";
};

class MeshRenderer final : public Renderer {
 public:
  explicit MeshRenderer(SceneObject& owner) : Renderer(owner) {}
  std::shared_ptr<const Mesh> mesh() const { return mesh_; }
  void set_mesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<const Mesh> mesh_;
};

class SkinnedMeshRenderer final : public Renderer {
 public:
  explicit SkinnedMeshRenderer(SceneObject& owner) : Renderer(owner) {}
  std::shared_ptr<const Mesh> sharedMesh() const { return mesh_; }
  void set_sharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  // One transform per bind pose of the mesh, in the mesh's bone order.
  const std::vector<Handle<Transform>>& bones() const { return bones_; }
  void set_bones(std::vector<Handle<Transform>> bones) { bones_ = std::move(bones); }
  Transform* rootBone() const { return root_bone_.Get(); }
  void set_rootBone(Transform* bone) { root_bone_ = Handle<Transform>(bone); }
  bool updateWhenOffscreen() const { return update_when_offscreen_; }
  void set_updateWhenOffscreen(bool update) { update_when_offscreen_ = update; }
  // Skinning matrices (bone world matrix times bind pose); a destroyed bone gives the identity.
  std::vector<Matrix4x4> BoneMatrices() const;

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::vector<Handle<Transform>> bones_;
  Handle<Transform> root_bone_;
  bool update_when_offscreen_ = false;
};

// Draws the particles of the ParticleSystem on its object with its materials.
class ParticleSystemRenderer final : public Renderer {
 public:
  explicit ParticleSystemRenderer(SceneObject& owner) : Renderer(owner) {}
};

// Records its object's world positions while it moves (a point each time the object is
// minVertexDistance away from the last one) and forgets each point `time` seconds after it
// was recorded, on the engine's scaled clock.
class TrailRenderer final : public Renderer {
 public:
  struct Point {
    Vector3 position{0};
    double recorded_at = 0;  // trail clock, seconds
  };

  explicit TrailRenderer(SceneObject& owner) : Renderer(owner) {}

  float time() const { return time_; }
  void set_time(float seconds) { time_ = seconds < 0 ? 0 : seconds; }
  float minVertexDistance() const { return min_vertex_distance_; }
  void set_minVertexDistance(float d) { min_vertex_distance_ = d < 0 ? 0 : d; }
  float startWidth() const { return start_width_; }
  void set_startWidth(float w) { start_width_ = w; }
  float endWidth() const { return end_width_; }
  void set_endWidth(float w) { end_width_ = w; }
  Color startColor() const { return start_color_; }
  void set_startColor(Color c) { start_color_ = c; }
  Color endColor() const { return end_color_; }
  void set_endColor(Color c) { end_color_ = c; }
  // While false no points are added; recorded ones still age out.
  bool emitting() const { return emitting_; }
  void set_emitting(bool emitting) { emitting_ = emitting; }
  // Destroy the object once the trail has emptied after having had points.
  bool autodestruct() const { return autodestruct_; }
  void set_autodestruct(bool a) { autodestruct_ = a; }

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first; out of range gives the origin.
  Vector3 GetPosition(int index) const;
  const std::deque<Point>& points() const { return points_; }
  // Empties the trail; the next update starts it again where the object is.
  void Clear();

  // Advances the trail clock by `seconds` and records the object's position (LateUpdate does
  // this with the frame's scaled delta, after scripts have moved the object).
  void Advance(float seconds);
  void LateUpdate() override;

 private:
  float time_ = 5;
  float min_vertex_distance_ = 0.1f;
  float start_width_ = 1;
  float end_width_ = 1;
  Color start_color_{1, 1, 1, 1};
  Color end_color_{1, 1, 1, 1};
  bool emitting_ = true;
  bool autodestruct_ = false;
  double clock_ = 0;
  std::deque<Point> points_;
  Vector3 last_recorded_{0};
  bool has_last_ = false;  // a position was recorded since the trail began or was cleared
};

}  // namespace hearth::engine
