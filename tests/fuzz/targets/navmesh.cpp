// ".navmesh" files: refused with the file's name, or loaded and then queried (paths, samples,
// rays, an agent walking). The checksum is sealed afresh for a second try, so that damaged mesh
// data reaches the structural checks that stand between the file and Detour.
#include <memory>

#include "engine/engine.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/navigation.h"
#include "engine/transform.h"
#include "fuzz_target.h"

namespace {

constexpr std::size_t kNavFuzzHeader = 72;  // the file's header and build settings

void QueryNavMesh(const std::shared_ptr<hearth::engine::NavMeshData>& data) {
  using hearth::engine::Vector3;
  static hearth::engine::Engine* engine = [] {
    hearth::engine::EngineConfig config;
    config.log_console = false;
    return new hearth::engine::Engine(std::move(config));
  }();
  auto& nav = engine->navigation();
  const int id = nav.AddNavMeshData(data);
  const Vector3 low = data->boundsMin(), high = data->boundsMax(), mid = (low + high) * 0.5f;
  hearth::engine::NavMeshPath path;
  nav.CalculatePath(low, high, -1, path);
  nav.CalculatePath(high, mid, -1, path);
  hearth::engine::NavMeshHit hit;
  nav.SamplePosition(mid, hit, 10, -1);
  nav.Raycast(low, high, hit, -1);
  nav.FindClosestEdge(mid, hit, -1);
  auto& walker = engine->CreateObject("Walker");
  walker.transform().set_position(low);
  auto& agent = walker.AddComponent<hearth::engine::NavMeshAgent>();
  agent.SetDestination(high);
  for (int frame = 0; frame < 3; ++frame) nav.UpdateAgents(0.1f);
  engine->Destroy(walker, true);
  nav.RemoveNavMeshData(id);
}

void LoadNavMesh(const hearth::engine::Bytes& bytes) {
  const std::string name = "Assets/Game/BuildResources/Scene/fuzz.navmesh";
  auto data = hearth::engine::NavMeshData::FromBytes(bytes, name);
  if (!data) {
    if (!data.error().starts_with(name)) {
      hearth::fuzz::Fault("the refusal does not name the file: " + data.error());
    }
    return;
  }
  QueryNavMesh(*data);
}

}  // namespace

HEARTH_FUZZ_TARGET(navmesh) {
  hearth::engine::Bytes bytes(input.begin(), input.end());
  LoadNavMesh(bytes);
  if (bytes.size() < kNavFuzzHeader) return;
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = kNavFuzzHeader; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * 16777619u;
  for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
  LoadNavMesh(bytes);
}
