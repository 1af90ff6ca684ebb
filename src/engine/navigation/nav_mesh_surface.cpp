/*
 * Gathers world-space triangles from the meshes and boxes at and below a scene object, has a
 * navigation mesh built from them and keeps the result listed in the engine's navigation.
 * CollectGeometry feeds BuildNavMesh, and both baked data and data loaded by the "navMeshData"
 * setter pass through set_navMeshData, which swaps the listing. The state they share is
 * navigation_id_: 0 means not listed, and adding and removing both test it, so repeated calls do
 * no harm. The registration at the end ties template fields to the members of surfaces and agents.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include <array>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"

namespace hearth::engine {

namespace {
// A box's 12 triangles in world space, each wound so that it faces away from the box's centre
// (the top faces up and is walkable, the sides stand as walls).
void AppendBox(NavMeshGeometry& out, const Matrix4x4& world, Vector3 center, Vector3 size) {
  const Vector3 h = size * 0.5f;
  std::vector<Vector3> corners;
  corners.reserve(8);
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: i = 5 (binary 101) is the corner at +x, -y, +z. kFaces relies
    // on this numbering.
    const Vector3 local =
        center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    corners.push_back(Vector3(world * glm::vec4(local, 1)));
  }
  // The centre goes through the same matrix as the corners, so the outward test below also holds
  // when a negative scale mirrors the box and reverses its winding.
  const Vector3 middle = Vector3(world * glm::vec4(center, 1));
  // The faces as quads of corner numbers (bit 0: +x, bit 1: +y, bit 2: +z).
  static constexpr std::array<std::array<int, 4>, 6> kFaces = {
      {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}}};
  std::vector<int> triangles;
  for (const auto& f : kFaces) {
    for (const std::array<int, 3> tri :
         {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      const Vector3 a = corners[tri[0]], b = corners[tri[1]], c = corners[tri[2]];
      // Recast's "up" is cross(b - a, c - a); point it outward.
      const Vector3 normal = glm::cross(b - a, c - a);
      // A normal pointing from the triangle back towards the centre means the winding must be
      // flipped. For an unrotated unit box, top triangle 2, 3, 7 has normal (0, -1, 0) while its
      // middle lies above the centre; the dot product is -0.5, so 2, 7, 3 is stored.
      const bool outward = glm::dot(normal, (a + b + c) / 3.0f - middle) >= 0;
      triangles.insert(triangles.end(),
                       {tri[0], outward ? tri[1] : tri[2], outward ? tri[2] : tri[1]});
    }
  }
  out.Append(corners, triangles);
}
}  // namespace

void NavMeshGeometry::Append(const std::vector<Vector3>& world_vertices,
                             const std::vector<int>& local_triangles) {
  // The base must be read before the insert, because it shifts the caller's local indices past the
  // vertices already here: with 8 stored, local index 3 becomes 11.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), world_vertices.begin(), world_vertices.end());
  triangles.reserve(triangles.size() + local_triangles.size());
  for (int index : local_triangles) triangles.push_back(base + index);
}

// The data leaves the navigation first, and only then is the asset given back to its loader.
// release_ is empty when no loader set one.
NavMeshSurface::~NavMeshSurface() {
  RemoveFromNavigation();
  if (release_) release_();
}

NavMeshGeometry NavMeshSurface::CollectGeometry() const {
  NavMeshGeometry geometry;
  auto on_layer = [this](const Component& c) {
    const int layer = c.scene_object().layer();
    // The range test comes before the shift, since shifting an int by a negative count or by 32
    // and more is undefined. A mask of 5 takes layers 0 and 2; the default -1 takes all 32.
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
  };
  if (useMeshes) {
    for (MeshRenderer* renderer : scene_object().GetComponentsInChildren<MeshRenderer>()) {
      const auto mesh = renderer->mesh();
      if (!renderer->enabled() || !mesh || !on_layer(*renderer)) continue;
      const Matrix4x4 world = renderer->transform().localToWorldMatrix();
      std::vector<Vector3> vertices;
      vertices.reserve(mesh->vertices().size());
      for (const Vector3& v : mesh->vertices())
        vertices.push_back(Vector3(world * glm::vec4(v, 1)));
      std::vector<int> triangles;
      triangles.reserve(mesh->triangles().size());
      // One bad index, or a count that is no multiple of 3, rejects the whole mesh. Nothing is
      // appended until the check is done, so a rejected mesh leaves no stray vertices in the
      // geometry.
      bool in_range = mesh->triangles().size() % 3 == 0;
      for (std::uint32_t index : mesh->triangles()) {
        if (index >= vertices.size()) in_range = false;
        triangles.push_back(static_cast<int>(index));
      }
      if (!in_range) {
        engine().log().Warning(
            "NavMeshSurface: the mesh '{}' of '{}' has broken triangles; left out", mesh->name(),
            renderer->scene_object().name());
        continue;
      }
      geometry.Append(vertices, triangles);
    }
  }
  if (useColliders) {
    for (BoxCollider* box : scene_object().GetComponentsInChildren<BoxCollider>()) {
      // Triggers are left out, as they are volumes that do not block movement.
      if (!box->enabled() || box->isTrigger() || !on_layer(*box)) continue;
      AppendBox(geometry, box->transform().localToWorldMatrix(), box->center(), box->size());
    }
  }
  return geometry;
}

Result<> NavMeshSurface::BuildNavMesh() {
  const NavMeshGeometry geometry = CollectGeometry();
  // The engine:: prefix is needed: inside this class the plain name finds the member function, not
  // the free one.
  auto data = engine::BuildNavMesh(geometry.vertices, geometry.triangles, settings);
  // A failed build returns before the swap, so the previous data stays in use.
  if (!data) return Fail("NavMeshSurface '{}': {}", scene_object().name(), data.error());
  set_navMeshData(*data);
  return Ok();
}

void NavMeshSurface::set_navMeshData(std::shared_ptr<NavMeshData> data) {
  // Must be read before RemoveFromNavigation sets the id to 0. The second condition below covers
  // an enabled surface that had no data until now and so was not listed.
  const bool listed = navigation_id_ != 0;
  RemoveFromNavigation();
  data_ = std::move(data);
  if (listed || is_active_and_enabled()) AddToNavigation();
}

void NavMeshSurface::AddToNavigation() {
  // A second listing would overwrite the id and leave the first one impossible to remove. If the
  // navigation refuses the data it returns 0, so the surface still counts as unlisted.
  if (navigation_id_ != 0 || !data_) return;
  navigation_id_ = engine().navigation().AddNavMeshData(data_);
}

void NavMeshSurface::RemoveFromNavigation() {
  if (navigation_id_ == 0) return;
  engine().navigation().RemoveNavMeshData(navigation_id_);
  navigation_id_ = 0;
}

void NavMeshSurface::OnEnable() {
  AddToNavigation();
}

void NavMeshSurface::OnDisable() {
  RemoveFromNavigation();
}

void RegisterNavigationTypes(ComponentFactory& factory, NavMeshAssetResolver resolver) {
  // The setter outlives this call, so the resolver moves to shared ownership that the lambda
  // keeps.
  auto shared = std::make_shared<NavMeshAssetResolver>(std::move(resolver));
  auto surface = factory.Register<NavMeshSurface>("NavMeshSurface");
  surface.Field("layerMask", &NavMeshSurface::layerMask)
      .Field("useMeshes", &NavMeshSurface::useMeshes)
      .Field("useColliders", &NavMeshSurface::useColliders)
      .Setter<std::string>("navMeshData", [shared](NavMeshSurface& s, std::string name) {
        if (name.empty()) return;
        // The name is stored before loading, so it can still be read when the load fails.
        s.set_navMeshDataName(name);
        if (!shared->load) {
          s.engine().log().Error("NavMeshSurface: no assets here for '{}'", name);
          return;
        }
        auto loaded = shared->load(s.engine(), name);
        if (!loaded) {
          s.engine().log().Error("NavMeshSurface: cannot load '{}': {}", name, loaded.error());
          return;
        }
        s.set_asset_release(std::move(loaded->release));
        s.set_navMeshData(std::move(loaded->data));
      });
  using S = NavMeshBuildSettings;
  const std::pair<const char*, float S::*> settings[] = {
      {"agentRadius", &S::agentRadius},     {"agentHeight", &S::agentHeight},
      {"agentSlope", &S::agentSlope},       {"agentClimb", &S::agentClimb},
      {"cellSize", &S::cellSize},           {"cellHeight", &S::cellHeight},
      {"minRegionArea", &S::minRegionArea}, {"maxEdgeLength", &S::maxEdgeLength},
  };
  for (const auto& [name, member] : settings) {
    // The init capture copies the member pointer, so the setter does not depend on this function's
    // local table.
    surface.Setter<float>(
        name, [member = member](NavMeshSurface& s, float v) { s.settings.*member = v; });
  }
  factory.Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
      .Setter<int>("obstacleAvoidanceType",
                   [](NavMeshAgent& a, int type) {
                     // Clamped before the cast so that the enum gets a value from 0 to 4: 7
                     // becomes 4, -1 becomes 0.
                     a.obstacleAvoidanceType =
                         static_cast<ObstacleAvoidanceType>(std::clamp(type, 0, 4));
                   })
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("areaMask", &NavMeshAgent::areaMask);
}

}  // namespace hearth::engine
