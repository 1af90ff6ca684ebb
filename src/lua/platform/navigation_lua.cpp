// Navigation for scripts: NavMesh (queries and mesh data), NavMeshPath, NavMeshHit,
// NavMeshAgent, NavMeshSurface and their enumerations.
#include <optional>
#include <tuple>

#include "engine/engine.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Navigation;
using engine::NavMeshAgent;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshSurface;
using engine::ObstacleAvoidanceType;
using engine::Vector3;

// Meshes handed to scripts: a shared object they can add and remove.
struct NavScriptMeshData {
  // Copies of this record point to the same mesh. Ownership is shared, so the mesh stays alive
  // while a script still holds a record, even after a surface has let go of it.
  std::shared_ptr<engine::NavMeshData> data;
};

// Registered ahead of the classes whose fields carry these values: the status of a path and the
// avoidance setting of an agent.
void RegisterNavEnums(State& state) {
  // PathPartial matters to callers because CalculatePath counts it as success, so the boolean
  // alone does not say that the target can be reached.
  Enum<NavMeshPathStatus>(state, "NavMeshPathStatus",
                          {{"PathComplete", NavMeshPathStatus::PathComplete},
                           {"PathPartial", NavMeshPathStatus::PathPartial},
                           {"PathInvalid", NavMeshPathStatus::PathInvalid}},
                          "how far a calculated path gets");
  Enum<ObstacleAvoidanceType>(
      state, "ObstacleAvoidanceType",
      {{"NoObstacleAvoidance", ObstacleAvoidanceType::NoObstacleAvoidance},
       {"LowQualityObstacleAvoidance", ObstacleAvoidanceType::LowQualityObstacleAvoidance},
       {"MedQualityObstacleAvoidance", ObstacleAvoidanceType::MedQualityObstacleAvoidance},
       {"GoodQualityObstacleAvoidance", ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
       {"HighQualityObstacleAvoidance", ObstacleAvoidanceType::HighQualityObstacleAvoidance}},
      "how carefully an agent steers around the others");
}

// Registers the objects that queries fill or return. Paths are passed in by the script and filled
// in place, while hits are created by the query and handed back as results.
void RegisterNavValues(State& state) {
  // A script can create one path and pass it to several CalculatePath calls, reading status and
  // corners after each, since the query writes into the object it is given.
  Class<NavMeshPath>(state, "NavMeshPath", "The corners of a path over the navigation mesh")
      .Constructor<>("an empty (invalid) path")
      .Field("status", &NavMeshPath::status, "complete, partial or invalid (NavMeshPathStatus)")
      .Field("corners", &NavMeshPath::corners, "the corner points, start first (array of Vector3)")
      .Method("ClearCorners", &NavMeshPath::ClearCorners, "empties the path");
  // The hit field repeats whether something was found, so a hit that is stored away can still be
  // judged without the boolean returned beside it.
  ValueClass<NavMeshHit>(state, "NavMeshHit", "A point found on the navigation mesh")
      .Constructor<>("an empty hit")
      .Field("position", &NavMeshHit::position, "the point on the mesh")
      .Field("normal", &NavMeshHit::normal, "the surface's (or the stopping edge's) normal")
      .Field("distance", &NavMeshHit::distance, "from the query's point")
      .Field("mask", &NavMeshHit::mask, "the area bit of the polygon there")
      .Field("hit", &NavMeshHit::hit, "whether anything was found");
  // There is no constructor here, so scripts obtain these from a surface's navMeshData. The
  // getters dereference data directly and rely on it being non-null; the surface's getter keeps
  // that rule by returning nil when it has no mesh.
  Class<NavScriptMeshData>(state, "NavMeshData", "A navigation mesh (built or loaded)")
      .Property(
          "polygonCount", [](const NavScriptMeshData& d) { return d.data->polygonCount(); },
          "the number of polygons")
      .Property(
          "boundsMin", [](const NavScriptMeshData& d) { return d.data->boundsMin(); },
          "the low corner of its bounds")
      .Property(
          "boundsMax", [](const NavScriptMeshData& d) { return d.data->boundsMax(); },
          "the high corner of its bounds");
}

// The lambdas keep a reference to the engine and ask it for the navigation system on each call, so
// the engine must outlive the scripts.
void RegisterNavMeshStatics(State& state, engine::Engine& engine) {
  // CalculatePath requires an area mask, and a script that wants no restriction passes
  // NavMesh.AllAreas. The three queries that return a hit take the mask as optional and fall back
  // to the same value.
  Class<Navigation>(state, "NavMesh", "Path and position queries on the navigation meshes")
      .ReadOnlyStaticField("AllAreas", &Navigation::kAllAreas, "the mask of every area")
      .Static(
          "CalculatePath",
          [&engine](Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
            // path is a reference to the script's own object, so the corners arrive there and the
            // boolean is the sole return value. After true, check status to tell a complete path
            // from a partial one.
            return engine.navigation().CalculatePath(source, target, areaMask, path);
          },
          {"sourcePosition", "targetPosition", "areaMask", "path"},
          "fills the NavMeshPath; true when a complete or partial path was found")
      .Static(
          "SamplePosition",
          [&engine](Vector3 position, float maxDistance, std::optional<int> areaMask) {
            // The engine fills the hit through a reference parameter. Lua has no such parameters
            // for plain values, so the hit is made here and returned as a second result.
            NavMeshHit hit;
            // A mask that is nil or left out becomes the mask of every area. An explicit 0 is kept
            // as it is, because value_or replaces only a missing value.
            const bool found = engine.navigation().SamplePosition(
                position, hit, maxDistance, areaMask.value_or(Navigation::kAllAreas));
            // The tuple becomes two Lua results, as in local found, hit =
            // NavMesh.SamplePosition(p, 2). The hit is returned even when found is false, so test
            // found before using its position.
            return std::make_tuple(found, hit);
          },
          {"sourcePosition", "maxDistance", "areaMask"},
          "the nearest mesh point within maxDistance: found (boolean) and a NavMeshHit")
      .Static(
          "Raycast",
          [&engine](Vector3 source, Vector3 target, std::optional<int> areaMask) {
            NavMeshHit hit;
            // True means that an edge stopped the walk, so a clear way to the target gives false,
            // the reverse of CalculatePath, where true is the good outcome.
            const bool blocked = engine.navigation().Raycast(
                source, target, hit, areaMask.value_or(Navigation::kAllAreas));
            return std::make_tuple(blocked, hit);
          },
          {"sourcePosition", "targetPosition", "areaMask"},
          "walks the mesh toward the target: true and where when an edge stops it first")
      .Static(
          "FindClosestEdge",
          [&engine](Vector3 position, std::optional<int> areaMask) {
            NavMeshHit hit;
            // Takes no distance limit, unlike SamplePosition, so a script that wants a nearby edge
            // has to compare the hit's distance itself.
            const bool found = engine.navigation().FindClosestEdge(
                position, hit, areaMask.value_or(Navigation::kAllAreas));
            return std::make_tuple(found, hit);
          },
          {"sourcePosition", "areaMask"}, "the nearest boundary edge: found and a NavMeshHit")
      .Static(
          "AddNavMeshData",
          [&engine](const NavScriptMeshData& data) {
            // Hands over the shared pointer and not a copy of the mesh. The script should keep the
            // returned id, because RemoveNavMeshData takes that number and not the mesh object.
            return engine.navigation().AddNavMeshData(data.data);
          },
          {"data"}, "adds a mesh to the queries; returns its id")
      .Static(
          "RemoveNavMeshData", [&engine](int id) { engine.navigation().RemoveNavMeshData(id); },
          {"id"}, "takes a mesh out again");
}

// Registers the two components a script finds on objects. No engine is passed in, since the
// lambdas that need one reach it through the component they are called on.
void RegisterNavComponents(State& state) {
  // Assigning destination calls SetDestination but drops its boolean, so a script that must know
  // whether the target was accepted calls the method. To pause an agent use isStopped, which keeps
  // the path; ResetPath and Warp discard it. A lower avoidancePriority yields less: an agent at 10
  // counts as more important than one at 50.
  Class<NavMeshAgent>(state, "NavMeshAgent", "An agent walking the navigation mesh")
      .Base<engine::Behaviour>()
      .Field("speed", &NavMeshAgent::speed, "top speed in units per second")
      .Field("acceleration", &NavMeshAgent::acceleration, "units per second squared")
      .Field("angularSpeed", &NavMeshAgent::angularSpeed, "turning speed in degrees per second")
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance,
             "it stops this near its destination")
      .Field("radius", &NavMeshAgent::radius, "its radius for avoidance")
      .Field("height", &NavMeshAgent::height, "its height")
      .Field("avoidancePriority", &NavMeshAgent::avoidancePriority,
             "0 (most important) to 99: how little it yields")
      .Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType,
             "the avoidance quality (ObstacleAvoidanceType)")
      .Field("isStopped", &NavMeshAgent::isStopped, "holds it where it is, keeping its path")
      .Field("updatePosition", &NavMeshAgent::updatePosition, "the transform follows the agent")
      .Field("updateRotation", &NavMeshAgent::updateRotation,
             "the transform turns toward the velocity")
      .Field("areaMask", &NavMeshAgent::areaMask, "the areas it may walk")
      .Property(
          "destination", &NavMeshAgent::destination,
          [](NavMeshAgent& a, Vector3 target) { a.SetDestination(target); },
          "where it is going (setting it is SetDestination)")
      .Property("remainingDistance", &NavMeshAgent::remainingDistance,
                "along the path to the destination")
      .Property("hasPath", &NavMeshAgent::hasPath, "whether it has a path")
      .Property("pathPending", &NavMeshAgent::pathPending, "whether its path is being computed")
      .Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh, "whether it stands on a mesh")
      .Property("velocity", &NavMeshAgent::velocity, "its current velocity")
      .Property("desiredVelocity", &NavMeshAgent::desiredVelocity, "the velocity it steers for")
      .Property("nextPosition", &NavMeshAgent::nextPosition, "its position on the mesh")
      .Method("SetDestination", &NavMeshAgent::SetDestination, {"target"},
              "asks for a path to the point; false when it cannot be placed")
      .Method("Warp", &NavMeshAgent::Warp, {"newPosition"},
              "moves it to the mesh point nearest the position, dropping its path")
      .Method("ResetPath", &NavMeshAgent::ResetPath, "drops its path")
      .Method(
          "CalculatePath",
          [](NavMeshAgent& agent, Vector3 target, NavMeshPath& path) {
            // Starts at the transform's position and uses the agent's own area mask, so the answer
            // fits where this agent may walk. The result goes into the caller's path object and
            // leaves the agent's current route alone, which suits testing a target before
            // committing to it.
            return agent.engine().navigation().CalculatePath(agent.transform().position(), target,
                                                             agent.areaMask, path);
          },
          {"targetPosition", "path"}, "a path from where it stands, without following it");
  // The bake settings live in a nested struct that a member pointer to the surface cannot name,
  // hence the pairs of lambdas. Their setters just store the number; a mesh that is already baked
  // changes when BuildNavMesh runs again.
  Class<NavMeshSurface>(state, "NavMeshSurface", "Walkable geometry baked into a mesh")
      .Base<engine::Behaviour>()
      .Field("layerMask", &NavMeshSurface::layerMask, "the layers whose objects give geometry")
      .Field("useMeshes", &NavMeshSurface::useMeshes, "mesh renderers give geometry")
      .Field("useColliders", &NavMeshSurface::useColliders, "box colliders give geometry")
      .Property(
          "agentRadius", [](NavMeshSurface& s) { return s.settings.agentRadius; },
          [](NavMeshSurface& s, float v) { s.settings.agentRadius = v; },
          "the radius the mesh keeps from walls")
      .Property(
          "agentHeight", [](NavMeshSurface& s) { return s.settings.agentHeight; },
          [](NavMeshSurface& s, float v) { s.settings.agentHeight = v; },
          "the headroom an agent needs")
      .Property(
          "agentSlope", [](NavMeshSurface& s) { return s.settings.agentSlope; },
          [](NavMeshSurface& s, float v) { s.settings.agentSlope = v; },
          "the steepest walkable slope in degrees")
      .Property(
          "agentClimb", [](NavMeshSurface& s) { return s.settings.agentClimb; },
          [](NavMeshSurface& s, float v) { s.settings.agentClimb = v; },
          "the highest step an agent climbs")
      .Property(
          "cellSize", [](NavMeshSurface& s) { return s.settings.cellSize; },
          [](NavMeshSurface& s, float v) { s.settings.cellSize = v; },
          "the voxel width of the bake")
      .Property(
          "navMeshData",
          [](NavMeshSurface& s) -> std::optional<NavScriptMeshData> {
            // Without this test a script would receive a record around a null mesh, and reading
            // its polygonCount would dereference it. An empty optional becomes nil instead.
            if (!s.navMeshData()) return std::nullopt;
            // Wraps the surface's own pointer, so the script and the surface refer to one mesh.
            // The record can be passed on to AddNavMeshData or assigned to another surface.
            return NavScriptMeshData{s.navMeshData()};
          },
          [](NavMeshSurface& s, std::optional<NavScriptMeshData> data) {
            // Assigning nil in a script arrives as an empty optional and clears the surface's mesh
            // with a null pointer.
            s.set_navMeshData(data ? data->data : nullptr);
          },
          "its mesh (a NavMeshData, or nil)")
      .Method(
          "BuildNavMesh",
          [](NavMeshSurface& s) -> std::tuple<bool, std::string> {
            // The bake runs inside this call, so the script waits until it is done and can act on
            // the result in its next statement.
            auto built = s.BuildNavMesh();
            if (!built) {
              // The reason is passed as an argument and not as the format, so braces inside it are
              // printed as they are. A failed bake is reported here and in the results, without
              // raising a Lua error.
              s.engine().log().Error("{}", built.error());
              return {false, built.error()};
            }
            // Scripts should test the boolean and not the reason, since a string counts as true in
            // Lua whatever it contains.
            return {true, ""};
          },
          "bakes its geometry now: true, or false and the reason (also logged)");
}
}  // namespace

// Goes from the simple types to those that use them: enumerations, then paths, hits and mesh
// records, then the queries and components that exchange them. A new type used in a signature
// belongs before the step that uses it.
void RegisterNavigation(State& state, engine::Engine& engine) {
  RegisterNavEnums(state);
  RegisterNavValues(state);
  RegisterNavMeshStatics(state, engine);
  RegisterNavComponents(state);
}

}  // namespace hearth::lua::platform
