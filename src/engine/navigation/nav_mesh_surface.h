#pragma once
// A surface that walkable geometry is baked from: the meshes of mesh renderers and the boxes of
// box colliders on its object and its descendants, on the layers of its layer mask, in world
// space. While enabled its data (baked at run time, or loaded from a ".navmesh" asset through
// the `navMeshData` field) is part of engine.navigation().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/types.h"

namespace hearth::engine {

// Triangles in world space, three indices each.
struct NavMeshGeometry {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  void Append(const std::vector<Vector3>& world_vertices, const std::vector<int>& local_triangles);
};

class NavMeshSurface final : public Behaviour {
 public:
  explicit NavMeshSurface(SceneObject& owner) : Behaviour(owner) {}
  ~NavMeshSurface() override;

  int layerMask = -1;  // layers whose objects give geometry
  bool useMeshes = true;
  bool useColliders = true;
  NavMeshBuildSettings settings;

  // Collects the geometry (the object and its active descendants) and builds the mesh from it;
  // on success the new data replaces the old one in the navigation.
  Result<> BuildNavMesh();
  NavMeshGeometry CollectGeometry() const;

  std::shared_ptr<NavMeshData> navMeshData() const { return data_; }
  void set_navMeshData(std::shared_ptr<NavMeshData> data);
  // The asset the `navMeshData` field named ("" when none did).
  const std::string& navMeshDataName() const { return data_name_; }
  void set_navMeshDataName(std::string name) { data_name_ = std::move(name); }
  // Releases whatever the loader holds for the named asset when the surface goes.
  void set_asset_release(std::function<void()> release) { release_ = std::move(release); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void AddToNavigation();
  void RemoveFromNavigation();
  std::shared_ptr<NavMeshData> data_;
  std::string data_name_;
  std::function<void()> release_;
  int navigation_id_ = 0;
};

// The template types "NavMeshSurface" and "NavMeshAgent". The resolver loads the asset named by
// a surface's `navMeshData` field; left empty, a named asset is logged as unavailable.
struct NavMeshAssetResolver {
  struct Loaded {
    std::shared_ptr<NavMeshData> data;
    std::function<void()> release;  // gives the asset back
  };
  std::function<Result<Loaded>(Engine&, const std::string& name)> load;
};
class ComponentFactory;
void RegisterNavigationTypes(ComponentFactory& factory, NavMeshAssetResolver resolver = {});

}  // namespace hearth::engine
