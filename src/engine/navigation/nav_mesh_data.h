#pragma once
// A navigation mesh: Recast builds it from walkable triangles, Detour answers queries on it.
// NavMeshData owns one single-tile dtNavMesh and the bytes it was made from; the bytes with a
// small checked header are the ".navmesh" asset (docs/content-formats.md).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bytes.h"
#include "engine/result.h"
#include "engine/types.h"

class dtNavMesh;

namespace hearth::engine {

// How Recast voxelises the geometry; lengths in world units, the slope in degrees.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float agentSlope = 45;
  float agentClimb = 0.4f;
  float cellSize = 0.1f;
  float cellHeight = 0.2f;
  float minRegionArea = 2;     // square units: smaller islands are dropped
  float mergeRegionArea = 20;  // square units: smaller regions merge into neighbours
  float maxEdgeLength = 12;    // 0: no limit
  float maxSimplificationError = 1.3f;
  int maxVertsPerPoly = 6;         // 3 to 6
  float detailSampleDistance = 6;  // in cells; below 0.9: no detail sampling
  float detailSampleMaxError = 1;  // in cell heights
  bool operator==(const NavMeshBuildSettings&) const = default;
};

class NavMeshData {
 public:
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // The ".navmesh" file: header, settings and the Detour tile data.
  Bytes ToBytes() const;
  // Checks everything Detour would trust (sizes, counts, indices) before handing it over;
  // `name` names the file in the message of a refusal.
  static Result<std::shared_ptr<NavMeshData>> FromBytes(const Bytes& bytes,
                                                        std::string_view name = "navmesh");

  const NavMeshBuildSettings& settings() const { return settings_; }
  // Bounds of the walkable surface.
  Vector3 boundsMin() const { return bounds_min_; }
  Vector3 boundsMax() const { return bounds_max_; }
  int polygonCount() const { return polygon_count_; }

  // The Detour mesh; live as long as this object.
  const dtNavMesh& detour() const { return *mesh_; }

 private:
  friend Result<std::shared_ptr<NavMeshData>> BuildNavMesh(const std::vector<Vector3>&,
                                                           const std::vector<int>&,
                                                           const NavMeshBuildSettings&);
  NavMeshData() = default;
  // Takes a copy of the tile data into a Detour mesh.
  static Result<std::shared_ptr<NavMeshData>> FromTile(const std::uint8_t* tile, std::size_t size,
                                                       const NavMeshBuildSettings& settings,
                                                       std::string_view name);
  Bytes tile_;  // the tile data as Detour made it (Detour works on its own copy)
  NavMeshBuildSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  Vector3 bounds_min_{0};
  Vector3 bounds_max_{0};
  int polygon_count_ = 0;
};

// Recast's pipeline over the triangles (three indices each; a triangle wound clockwise seen from
// above faces up and is walkable up to the slope): rasterise, filter, regions, contours,
// polygons, detail, then the Detour mesh. Empty or degenerate input fails with the reason.
Result<std::shared_ptr<NavMeshData>> BuildNavMesh(const std::vector<Vector3>& vertices,
                                                  const std::vector<int>& triangles,
                                                  const NavMeshBuildSettings& settings);

}  // namespace hearth::engine
