#pragma once
// Small walkable worlds for the navigation tests: a ground square with a wall across its middle
// (open at both ends), and the same as raw triangles for BuildNavMesh.
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"
#include "support/test_engine.h"

namespace hearth::testing {

// The wall: x in [-1, 1], z in [-6, 6], 2 high, on a 20 x 20 ground centred at the origin.
inline constexpr float kWallHalfX = 1;
inline constexpr float kWallHalfZ = 6;

// A square of ground at height y, wound so that it faces up.
inline void AddGroundQuad(std::vector<engine::Vector3>& vertices, std::vector<int>& triangles,
                          float min_x, float max_x, float min_z, float max_z, float y = 0) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(),
                  {{min_x, y, min_z}, {max_x, y, min_z}, {max_x, y, max_z}, {min_x, y, max_z}});
  triangles.insert(triangles.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
}

inline engine::NavMeshBuildSettings FastSettings() {
  engine::NavMeshBuildSettings settings;
  settings.cellSize = 0.2f;
  settings.agentRadius = 0.4f;
  return settings;
}

// The ground and the wall as box colliders under one surface; the surface is baked.
struct NavWorld {
  TempDir dir;
  std::unique_ptr<engine::Engine> engine = MakeTestEngine(dir.path());
  engine::SceneObject* level = nullptr;
  engine::NavMeshSurface* surface = nullptr;

  explicit NavWorld(bool wall = true) {
    level = &engine->CreateObject("Level");
    surface = &level->AddComponent<engine::NavMeshSurface>();
    surface->settings = FastSettings();
    AddBox("Ground", {0, -0.1f, 0}, {20, 0.2f, 20});
    if (wall) AddBox("Wall", {0, 1, 0}, {2 * kWallHalfX, 2, 2 * kWallHalfZ});
    auto built = surface->BuildNavMesh();
    if (!built) throw std::runtime_error(built.error());
  }
  void AddBox(const char* name, engine::Vector3 position, engine::Vector3 size) {
    auto& object = engine->CreateObject(name, &level->transform());
    object.transform().set_position(position);
    object.AddComponent<engine::BoxCollider>().set_size(size);
  }
  engine::Navigation& nav() { return engine->navigation(); }
};

// True when a point lies inside the wall's footprint (shrunk a little: paths may touch it).
inline bool InsideWall(engine::Vector3 p, float margin = 0.05f) {
  return std::abs(p.x) < kWallHalfX - margin && std::abs(p.z) < kWallHalfZ - margin;
}

}  // namespace hearth::testing
