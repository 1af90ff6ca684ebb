/*
 * Answers path, nearest-point, ray and edge questions over a list of navigation meshes, and steps
 * a crowd of agents that walks on the first mesh of the list. Each mesh gets its own Detour query;
 * a question first picks the mesh closest to its starting point through NearestMesh and then stays
 * on that mesh. The crowd is disposable: agents_ is the lasting list, and RebuildCrowd makes a new
 * crowd from it when the first mesh changes or the agents outgrow the crowd's capacity or radius.
 * Agents hold an index into the crowd, -1 when they have no place, so those indices are reset
 * whenever it is destroyed.
 */
#include "engine/navigation/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/engine.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace hearth::engine {

namespace {
// Search nodes of one query: enough for a path across a forest-sized mesh; a longer search ends
// in a partial path.
constexpr int kNavQueryNodes = 32768;
constexpr int kNavMaxPathPolys = 4096;
constexpr int kNavMaxCorners = 1024;
// The smallest crowd capacity; RebuildCrowd doubles it as needed.
constexpr int kNavInitialCrowd = 64;

// Detour lets a polygon through when its flags share a bit with the include flags and none with
// the exclude flags. Those flags are 16 bits wide, so only the low half of the mask is passed on:
// -1 becomes 0xffff.
dtQueryFilter NavFilter(int area_mask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(area_mask & 0xffff));
  filter.setExcludeFlags(0);
  return filter;
}

// Turns a polygon's area number into its mask bit, so area 3 gives 8. A reference the mesh does
// not recognise gives 0.
int NavAreaBit(const dtNavMesh& mesh, dtPolyRef ref) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return 0;
  const unsigned area = poly->getArea();
  return area < 31 ? 1 << area : 0;  // masks hold areas 0 to 30 (loading refuses others)
}
}  // namespace

Navigation::Navigation(Engine& engine) : engine_(&engine) {}

Navigation::~Navigation() {
  // The crowd and the queries point into meshes owned by the entries, so both are freed here,
  // before the member list lets go of the data.
  DestroyCrowd();
  for (MeshEntry& entry : meshes_) dtFreeNavMeshQuery(entry.query);
}

// Returns the id to pass to RemoveNavMeshData, or 0 when nothing was added.
int Navigation::AddNavMeshData(std::shared_ptr<NavMeshData> data) {
  if (!data) return 0;
  MeshEntry entry;
  entry.id = next_id_++;
  entry.query = dtAllocNavMeshQuery();
  if (entry.query == nullptr ||
      dtStatusFailed(entry.query->init(&data->detour(), kNavQueryNodes))) {
    // Also reached when the allocation failed; Detour's free function accepts null.
    dtFreeNavMeshQuery(entry.query);
    engine_->log().Error("navigation: cannot make a query for a navmesh");
    return 0;
  }
  // The entry shares ownership of the data, because the query keeps a bare pointer to its mesh.
  entry.data = std::move(data);
  meshes_.push_back(std::move(entry));
  // The first mesh is the crowd's: agents waiting for one are placed now.
  if (meshes_.size() == 1) RebuildCrowd();
  return meshes_.back().id;
}

void Navigation::RemoveNavMeshData(int id) {
  auto it =
      std::find_if(meshes_.begin(), meshes_.end(), [id](const MeshEntry& e) { return e.id == id; });
  if (it == meshes_.end()) return;
  // Compares data rather than position, since crowd_data_ records which mesh the crowd was made
  // on.
  const bool was_crowd_mesh = it->data.get() == crowd_data_;
  // The crowd has to go before the erase, which may drop the last owner of the mesh it walks on.
  // The rebuild waits until after the erase, so that it picks the mesh that is now first, or none
  // if the list is empty.
  if (was_crowd_mesh) DestroyCrowd();
  dtFreeNavMeshQuery(it->query);
  meshes_.erase(it);
  if (was_crowd_mesh) RebuildCrowd();
}

// Asks every mesh for its polygon nearest to the point within a box of half-size `extents` and
// keeps the closest answer. On a tie the mesh added earlier wins. `poly` and `on_mesh` are written
// only when a mesh is found, so callers must check for null first.
Navigation::MeshEntry* Navigation::NearestMesh(Vector3 point, Vector3 extents, int areaMask,
                                               std::uint32_t& poly, Vector3& on_mesh) {
  const dtQueryFilter filter = NavFilter(areaMask);
  MeshEntry* best = nullptr;
  float best_distance = FLT_MAX;
  for (MeshEntry& entry : meshes_) {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a reference of 0 when no polygon lies in the box, so both are
    // tested.
    if (dtStatusFailed(
            entry.query->findNearestPoly(&point.x, &extents.x, &filter, &ref, nearest)) ||
        ref == 0) {
      continue;
    }
    const Vector3 found(nearest[0], nearest[1], nearest[2]);
    const float distance = glm::length(found - point);
    if (distance < best_distance) {
      best_distance = distance;
      best = &entry;
      poly = ref;
      on_mesh = found;
    }
  }
  return best;
}

bool Navigation::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
  path.ClearCorners();
  dtPolyRef start_ref = 0;
  Vector3 start;
  MeshEntry* entry = NearestMesh(source, query_extents_, areaMask, start_ref, start);
  if (entry == nullptr) return false;
  const dtQueryFilter filter = NavFilter(areaMask);
  dtPolyRef end_ref = 0;
  Vector3 end;
  // The target is looked up only on the mesh the source was found on, so a path never crosses from
  // one mesh to another.
  if (dtStatusFailed(
          entry->query->findNearestPoly(&target.x, &query_extents_.x, &filter, &end_ref, &end.x)) ||
      end_ref == 0) {
    return false;
  }
  // Scratch buffers kept for each thread, which saves an allocation per call. The next call
  // overwrites them, so the corners are copied into the path below.
  static thread_local std::vector<dtPolyRef> polys(kNavMaxPathPolys);
  static thread_local std::vector<float> straight(kNavMaxCorners * 3);
  int poly_count = 0;
  const dtStatus found = entry->query->findPath(start_ref, end_ref, &start.x, &end.x, &filter,
                                                polys.data(), &poly_count, kNavMaxPathPolys);
  if (dtStatusFailed(found) || poly_count == 0) return false;
  // findPath also succeeds when it cannot reach the goal, and then returns the way to the closest
  // polygon it found. The last polygon tells the two cases apart.
  const bool partial = polys[poly_count - 1] != end_ref;
  if (partial) {
    // Moves the end onto the last polygon reached, at its point nearest to the target, so that the
    // corners end on the mesh.
    entry->query->closestPointOnPoly(polys[poly_count - 1], &target.x, &end.x, nullptr);
  }
  int corner_count = 0;
  if (dtStatusFailed(entry->query->findStraightPath(&start.x, &end.x, polys.data(), poly_count,
                                                    straight.data(), nullptr, nullptr,
                                                    &corner_count, kNavMaxCorners, 0))) {
    return false;
  }
  path.corners.reserve(static_cast<std::size_t>(corner_count));
  for (int i = 0; i < corner_count; ++i) {
    // Corners lie as three floats each: corner 2 is read from elements 6, 7 and 8.
    path.corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
  }
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool Navigation::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance,
                                int areaMask) {
  hit = NavMeshHit{};
  // Written as a negation so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0)) return false;
  // The cap keeps the search box finite when the caller passes infinity or FLT_MAX.
  const Vector3 extents(std::min(maxDistance, 1e6f));
  dtPolyRef ref = 0;
  Vector3 found;
  MeshEntry* entry = NearestMesh(position, extents, areaMask, ref, found);
  if (entry == nullptr) return false;
  const float distance = glm::length(found - position);
  // The search covers a box but the limit is a radius. With maxDistance 2, a point offset by (1.5,
  // 0, 1.5) is inside the box yet about 2.12 away, so it is refused.
  if (distance > maxDistance) return false;
  hit.position = found;
  hit.normal = Vector3(0, 1, 0);
  hit.distance = distance;
  hit.mask = NavAreaBit(entry->data->detour(), ref);
  hit.hit = true;
  return true;
}

// Returns true when the ray is stopped and false when it reaches the target. A failed Detour call
// also returns false, but leaves the hit in its reset state.
bool Navigation::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  dtPolyRef start_ref = 0;
  Vector3 start;
  MeshEntry* entry = NearestMesh(source, query_extents_, areaMask, start_ref, start);
  if (entry == nullptr) {
    // Off the mesh: the ray stops where it starts.
    hit.position = source;
    hit.distance = 0;
    hit.hit = true;
    return true;
  }
  const dtQueryFilter filter = NavFilter(areaMask);
  float t = 0;
  Vector3 normal(0);
  int visited = 0;
  static thread_local std::vector<dtPolyRef> polys(kNavMaxPathPolys);
  if (dtStatusFailed(entry->query->raycast(start_ref, &start.x, &target.x, &filter, &t, &normal.x,
                                           polys.data(), &visited, kNavMaxPathPolys))) {
    return false;
  }
  // The area is that of the last polygon the ray entered, or of the starting polygon when none was
  // reported.
  hit.mask = NavAreaBit(entry->data->detour(), visited > 0 ? polys[visited - 1] : start_ref);
  // Detour sets t to FLT_MAX when the ray meets no wall; otherwise t is the fraction of the way
  // covered.
  if (t == FLT_MAX || t >= 1) {
    hit.position = target;
    // Giving the target the height of the start makes this a horizontal distance: from (0, 0, 0)
    // to (3, 5, 4) it is 5.
    hit.distance = glm::length(Vector3(target.x, start.y, target.z) - start);
    return false;
  }
  // With a start at x = 0, a target at x = 10 and t = 0.25, the ray stops at x = 2.5. The height
  // interpolated here is only a fallback for the lookup below.
  Vector3 point = start + (target - start) * t;
  // The ray runs along the surface: take the height of the polygon where it stopped.
  if (visited > 0) {
    float height = point.y;
    if (dtStatusSucceed(entry->query->getPolyHeight(polys[visited - 1], &point.x, &height))) {
      point.y = height;
    }
  }
  hit.position = point;
  hit.normal = normal;
  hit.distance = glm::length(point - start);
  hit.hit = true;
  return true;
}

bool Navigation::FindClosestEdge(Vector3 position, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  dtPolyRef ref = 0;
  Vector3 start;
  MeshEntry* entry = NearestMesh(position, query_extents_, areaMask, ref, start);
  if (entry == nullptr) return false;
  const dtQueryFilter filter = NavFilter(areaMask);
  float distance = 0;
  Vector3 point, normal;
  // The diagonal of the mesh's bounds plus one, so the search radius spans the whole surface from
  // any point on it: bounds of 30 by 0 by 40 give 51.
  const float search = glm::length(entry->data->boundsMax() - entry->data->boundsMin()) + 1;
  if (dtStatusFailed(entry->query->findDistanceToWall(ref, &start.x, search, &filter, &distance,
                                                      &point.x, &normal.x))) {
    return false;
  }
  hit.position = point;
  hit.normal = normal;
  hit.distance = distance;
  // This is the area of the polygon the position was found on, not of anything beyond the edge.
  hit.mask = NavAreaBit(entry->data->detour(), ref);
  hit.hit = true;
  return true;
}

// The crowd ----------------------------------------------------------------------------------

const dtNavMesh* Navigation::crowd_mesh() const {
  return crowd_data_ != nullptr ? &crowd_data_->detour() : nullptr;
}

// Agents lose their index before the crowd is freed, so none keeps a number that means nothing in
// the next crowd. They stay in agents_, from which RebuildCrowd places them again. Calling this
// without a crowd is fine, since dtFreeCrowd accepts null.
void Navigation::DestroyCrowd() {
  for (const Handle<NavMeshAgent>& handle : agents_) {
    if (NavMeshAgent* agent = handle.Get()) agent->SetCrowdIndex(-1);
  }
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  crowd_data_ = nullptr;
  crowd_capacity_ = 0;
}

// Makes sure a crowd exists that can hold every listed agent and one of this radius. Capacity and
// maximum radius are fixed when a Detour crowd is initialised, so outgrowing either means a
// rebuild.
bool Navigation::EnsureCrowd(float radius) {
  if (meshes_.empty()) return false;
  const int wanted = static_cast<int>(agents_.size());
  if (crowd_ != nullptr && wanted <= crowd_capacity_ && radius <= crowd_max_radius_) return true;
  RebuildCrowd();
  return crowd_ != nullptr;
}

void Navigation::RebuildCrowd() {
  DestroyCrowd();
  // Handles of agents that are gone are dropped first, because the loops below dereference the
  // rest without checking.
  agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                               [](const Handle<NavMeshAgent>& h) { return h.IsNull(); }),
                agents_.end());
  if (meshes_.empty() || agents_.empty()) return;
  int capacity = kNavInitialCrowd;
  while (capacity < static_cast<int>(agents_.size()) * 2) capacity *= 2;
  // The largest agent sets the crowd's maximum radius, with 1 as the minimum. The capacity above
  // leaves room for twice the agents: 65 of them need 130, so 64 doubles to 256.
  float radius = 1;
  for (const auto& handle : agents_) radius = std::max(radius, handle->radius);
  crowd_ = dtAllocCrowd();
  // The crowd only reads the mesh; Detour's signature asks for a mutable one.
  auto* mesh = const_cast<dtNavMesh*>(&meshes_.front().data->detour());
  if (crowd_ == nullptr || !crowd_->init(capacity, radius, mesh)) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    engine_->log().Error("navigation: cannot make a crowd of {} agents", capacity);
    return;
  }
  crowd_data_ = meshes_.front().data.get();
  crowd_capacity_ = capacity;
  crowd_max_radius_ = radius;
  // Avoidance qualities, from rough to fine: Low, Medium, Good, High.
  const struct {
    unsigned char divs, rings, depth;
  } qualities[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    // Starts from the parameters Detour already holds for this slot, so the fields not set here
    // keep their values.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(i);
    params.velBias = 0.5f;
    params.adaptiveDivs = qualities[i].divs;
    params.adaptiveRings = qualities[i].rings;
    params.adaptiveDepth = qualities[i].depth;
    crowd_->setObstacleAvoidanceParams(i, &params);
  }
  for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i) {
    *crowd_->getEditableFilter(i) = NavFilter(kAllAreas);
  }
  // filter_masks_[i] records the mask behind the crowd's filter i. A new crowd starts with slot 0
  // for all areas, and FilterFor fills the following slots.
  filter_masks_.assign(1, kAllAreas);
  // Placing comes last, once the crowd, its limits and its filters are all set.
  for (const auto& handle : agents_) handle->PlaceInCrowd();
}

// Finds the crowd's filter slot for a mask: a known mask reuses its slot, a new one takes the next
// free slot. A new mask that cannot get one is given 0, the all-areas filter.
int Navigation::FilterFor(int areaMask) {
  for (std::size_t i = 0; i < filter_masks_.size(); ++i) {
    if (filter_masks_[i] == areaMask) return static_cast<int>(i);
  }
  if (crowd_ == nullptr || filter_masks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
  filter_masks_.push_back(areaMask);
  const int index = static_cast<int>(filter_masks_.size() - 1);
  *crowd_->getEditableFilter(index) = NavFilter(areaMask);
  return index;
}

// The agent is listed before the crowd is checked, so a rebuild counts it and places it too.
// Without a mesh it simply waits in the list until AddNavMeshData brings the first one.
void Navigation::AddAgent(NavMeshAgent& agent) {
  const Handle<NavMeshAgent> handle(&agent);
  if (std::find(agents_.begin(), agents_.end(), handle) == agents_.end()) {
    agents_.push_back(handle);
  }
  if (!EnsureCrowd(agent.radius)) return;
  // A rebuild in EnsureCrowd may have placed the agent already; placing it again would give it a
  // second slot.
  if (agent.crowd_index() < 0) agent.PlaceInCrowd();
  // A full crowd: grow it (every agent is placed again).
  if (agent.crowd_index() < 0 && static_cast<int>(agents_.size()) >= crowd_capacity_) {
    RebuildCrowd();
  }
}

void Navigation::RemoveAgent(NavMeshAgent& agent) {
  // Detour's slot is freed while the index is still known; the next line clears it.
  if (crowd_ != nullptr && agent.crowd_index() >= 0) crowd_->removeAgent(agent.crowd_index());
  agent.SetCrowdIndex(-1);
  const Handle<NavMeshAgent> handle(&agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), handle), agents_.end());
}

void Navigation::UpdateAgents(float delta) {
  if (crowd_ == nullptr || agents_.empty() || !(delta > 0)) return;
  // Parameters go into the crowd before the step and results are taken up after it, hence two
  // passes around one update. Agents that are gone or have no place in the crowd are skipped in
  // both.
  for (const auto& handle : agents_) {
    if (NavMeshAgent* agent = handle.Get(); agent != nullptr && agent->crowd_index() >= 0) {
      agent->SyncParameters(false);
    }
  }
  crowd_->update(delta, nullptr);
  for (const auto& handle : agents_) {
    if (NavMeshAgent* agent = handle.Get(); agent != nullptr && agent->crowd_index() >= 0) {
      agent->AfterCrowdUpdate(delta);
    }
  }
}

}  // namespace hearth::engine
