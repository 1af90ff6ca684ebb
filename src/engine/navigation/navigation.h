#pragma once
// The engine's navigation (engine.navigation()): the navigation meshes added by surfaces, path
// and position queries on them, and the crowd that moves the agents. Queries use the mesh whose
// surface lies nearest the query's start; the crowd walks the mesh added first (when it goes,
// the next one takes over and the agents are placed again).
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh_data.h"
#include "engine/object.h"
#include "engine/types.h"

class dtCrowd;
class dtNavMeshQuery;

namespace hearth::engine {

class Engine;
class NavMeshAgent;

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

// A point found on a mesh (SamplePosition) or where a ray along the mesh stopped (Raycast).
struct NavMeshHit {
  Vector3 position{0};
  Vector3 normal{0};
  float distance = std::numeric_limits<float>::infinity();
  int mask = 0;  // the area bit of the polygon
  bool hit = false;
};

class Navigation {
 public:
  // Areas: bit n of a mask is area n. Built meshes mark every walkable polygon area 0.
  static constexpr int kAllAreas = -1;
  static constexpr int kWalkableArea = 0;
  static constexpr int kNotWalkableArea = 1;
  static constexpr int kJumpArea = 2;

  explicit Navigation(Engine& engine);
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Adds a mesh to the queries (an id > 0); Remove takes it out again (unknown ids are ignored).
  int AddNavMeshData(std::shared_ptr<NavMeshData> data);
  void RemoveNavMeshData(int id);
  int navMeshCount() const { return static_cast<int>(meshes_.size()); }

  // The path's corners from source to target, both first moved onto the mesh. Complete when
  // the target is reached, Partial when the walk ends at the reachable point nearest it;
  // Invalid (false, no corners) when either end is off every mesh.
  bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
  // The nearest point of the mesh within maxDistance of position.
  bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask);
  // Walks the mesh's surface from source toward target; true when an edge stops it first (hit
  // says where), false when target is reached.
  bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask);
  // The nearest boundary edge of the mesh from position.
  bool FindClosestEdge(Vector3 position, NavMeshHit& hit, int areaMask);

  // The crowd ------------------------------------------------------------------------------
  // Agents join while enabled; the crowd is made on first use and grows as they come.
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  // Moves the crowd by delta seconds and places every agent's transform (the frame tick).
  void UpdateAgents(float delta);
  // The crowd (null until an agent stands on a mesh), for tools and benchmarks.
  dtCrowd* crowd() { return crowd_; }
  int agentCount() const { return static_cast<int>(agents_.size()); }

  // How far from a point the queries look for the mesh (half extents).
  Vector3 queryExtents() const { return query_extents_; }
  void set_queryExtents(Vector3 extents) { query_extents_ = extents; }

 private:
  struct MeshEntry {
    int id = 0;
    std::shared_ptr<NavMeshData> data;
    dtNavMeshQuery* query = nullptr;
  };
  friend class NavMeshAgent;
  // The mesh nearest the point, with its nearest polygon and the point moved onto it.
  MeshEntry* NearestMesh(Vector3 point, Vector3 extents, int areaMask, std::uint32_t& poly,
                         Vector3& on_mesh);
  // Drops the crowd and places every agent again (the crowd's mesh or capacity changed).
  void RebuildCrowd();
  bool EnsureCrowd(float radius);
  void DestroyCrowd();
  const dtNavMesh* crowd_mesh() const;
  // The crowd's query filter slot for an area mask (slot 0, all areas, when they run out).
  int FilterFor(int areaMask);

  Engine* engine_;
  std::vector<MeshEntry> meshes_;
  int next_id_ = 1;
  Vector3 query_extents_{2, 4, 2};
  dtCrowd* crowd_ = nullptr;
  const NavMeshData* crowd_data_ = nullptr;
  int crowd_capacity_ = 0;
  float crowd_max_radius_ = 0;
  std::vector<int> filter_masks_;
  std::vector<Handle<NavMeshAgent>> agents_;
};

}  // namespace hearth::engine
