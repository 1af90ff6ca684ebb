/*
 * Turns triangles into a walkable mesh with Recast, packs it as a single Detour tile, and writes
 * and reads that tile as a file. BuildNavMesh and FromBytes both end in FromTile, which runs
 * ValidateTile over the bytes before Detour gets a copy, because Detour follows the indices inside
 * without checking them. The bytes in tile_ stay as they came in, and ToBytes writes those rather
 * than the live mesh. ToBytes and FromBytes share one field order and have to change together.
 * Failures travel back as a Result whose message names the cause.
 */
#include "engine/navigation/nav_mesh_data.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace hearth::engine {

namespace {

// The ".navmesh" file: magic, format version, Detour's data version, payload size, FNV-1a of
// the payload, the build settings (13 little-endian 32-bit fields), then the payload.
constexpr char kNavFileMagic[4] = {'H', 'N', 'A', 'V'};
// FromBytes accepts exactly this number, so a change to the header or the settings block needs a
// new one.
constexpr std::uint32_t kNavFileVersion = 1;
constexpr std::size_t kNavSettingsFields = 13;
// Magic plus four 32-bit numbers make 20 bytes and the settings 52, so the payload starts at byte
// 72.
constexpr std::size_t kNavFileHeaderSize = 20 + kNavSettingsFields * 4;
// A mesh larger than this is not something we built: refuse before allocating for it.
constexpr std::size_t kNavMaxPayload = 256u << 20;
// The largest voxel grid a build may ask for (width x height cells).
constexpr double kNavMaxGridCells = 64.0 * 1024 * 1024;
// Coordinates beyond this are not a level: Detour squares distances, which must stay finite.
constexpr float kNavMaxCoordinate = 1e7f;
// Areas are bits of an int mask.
constexpr int kNavMaxArea = 30;
// Recast's marker for walkable triangles and polygons, and ours for area 0.
constexpr unsigned short kNavWalkableFlag = 1;

// The product wraps modulo 2^32, which the hash relies on; unsigned arithmetic makes that well
// defined. Empty input returns the starting value.
std::uint32_t NavChecksum(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

void PutU32(Bytes& out, std::uint32_t v) {
  // Lowest byte first whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF32(Bytes& out, float f) {
  std::uint32_t v;
  // Copies the bit pattern instead of converting the value, so a float comes back exactly: 1.0 is
  // stored as 0x3F800000.
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}
std::uint32_t GetU32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before the shift; a plain int could not hold a top byte of
  // 128 or more shifted by 24.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
float GetF32(const std::uint8_t* p) {
  const std::uint32_t v = GetU32(p);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// Recast reports through its context; keep the first error for the build's message.
class NavBuildContext final : public rcContext {
 public:
  // Recast calls doLog only while logging is enabled, hence the true.
  NavBuildContext() : rcContext(true) {}
  std::string first_error;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && first_error.empty()) first_error.assign(msg, len);
  }
};

// Owners for Recast's intermediate results.
struct NavBuildParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Recast's free functions accept null, so a build that stops at any step releases just what it
  // had made. Whoever frees a part earlier must set its pointer to null, and the struct must not
  // be copied.
  ~NavBuildParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Runs before a build and again on settings read from a file. The explicit isfinite tests matter
// beside the comparisons: NaN < 0 is false, so a NaN radius would otherwise pass.
Result<> CheckSettings(const NavMeshBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.cellSize)) return Fail("cellSize must be above 0 (is {})", s.cellSize);
  if (!positive(s.cellHeight)) return Fail("cellHeight must be above 0 (is {})", s.cellHeight);
  if (!positive(s.agentHeight)) return Fail("agentHeight must be above 0 (is {})", s.agentHeight);
  if (!std::isfinite(s.agentRadius) || s.agentRadius < 0) {
    return Fail("agentRadius must not be negative (is {})", s.agentRadius);
  }
  if (!std::isfinite(s.agentClimb) || s.agentClimb < 0) {
    return Fail("agentClimb must not be negative (is {})", s.agentClimb);
  }
  if (!std::isfinite(s.agentSlope) || s.agentSlope < 0 || s.agentSlope > 90) {
    return Fail("agentSlope must be between 0 and 90 degrees (is {})", s.agentSlope);
  }
  if (s.maxVertsPerPoly < 3 || s.maxVertsPerPoly > DT_VERTS_PER_POLYGON) {
    return Fail("maxVertsPerPoly must be between 3 and {} (is {})", DT_VERTS_PER_POLYGON,
                s.maxVertsPerPoly);
  }
  return Ok();
}

Result<> CheckGeometry(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  if (vertices.empty() || triangles.empty()) return Fail("no geometry to build a navmesh from");
  if (triangles.size() % 3 != 0) {
    return Fail("the triangle list has {} indices, not a multiple of 3", triangles.size());
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      return Fail("vertex {} is not finite", i);
    }
  }
  bool any_area = false;
  for (std::size_t i = 0; i < triangles.size(); i += 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      const int index = triangles[i + k];
      // All three indices are checked before the corners are fetched below.
      if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
        return Fail("triangle {} names vertex {} of {}", i / 3, index, vertices.size());
      }
    }
    const Vector3 a = vertices[triangles[i]], b = vertices[triangles[i + 1]],
                  c = vertices[triangles[i + 2]];
    // The cross product's length is twice the triangle's area. Single degenerate triangles are
    // tolerated as long as one triangle has area.
    if (glm::length(glm::cross(b - a, c - a)) > 1e-12f) any_area = true;
  }
  if (!any_area) return Fail("every triangle is degenerate (no area)");
  return Ok();
}

// Detour's tile layout: the header, then each array padded to 4 bytes.
struct NavTileLayout {
  // The members stand in the order in which the arrays follow each other in the tile; ValidateTile
  // adds them up in that order to find its offsets.
  std::size_t header, verts, polys, links, detail_meshes, detail_verts, detail_tris, bv, offmesh;
  std::size_t total() const {
    return header + verts + polys + links + detail_meshes + detail_verts + detail_tris + bv +
           offmesh;
  }
};

std::size_t NavAlign4(std::size_t n) {
  // Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
  return (n + 3) & ~std::size_t(3);
}

// Expects counts that are already known not to be negative, since the casts would turn -1 into a
// huge size. For 10 vertices verts comes to 120 bytes.
NavTileLayout LayoutOf(const dtMeshHeader& h) {
  NavTileLayout l{};
  l.header = NavAlign4(sizeof(dtMeshHeader));
  l.verts = NavAlign4(sizeof(float) * 3 * std::size_t(h.vertCount));
  l.polys = NavAlign4(sizeof(dtPoly) * std::size_t(h.polyCount));
  l.links = NavAlign4(sizeof(dtLink) * std::size_t(h.maxLinkCount));
  l.detail_meshes = NavAlign4(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
  l.detail_verts = NavAlign4(sizeof(float) * 3 * std::size_t(h.detailVertCount));
  l.detail_tris = NavAlign4(4 * std::size_t(h.detailTriCount));
  l.bv = NavAlign4(sizeof(dtBVNode) * std::size_t(h.bvNodeCount));
  l.offmesh = NavAlign4(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
  return l;
}

template <class T>
T ReadAt(const std::uint8_t* base, std::size_t offset) {
  T value;
  // The offset into a byte buffer need not be aligned for T, so the value is copied out rather
  // than read through a cast pointer.
  std::memcpy(&value, base + offset, sizeof(T));
  return value;
}

// Detour walks polygons along rays and corridors expecting convex polygons wound one way whose
// shared edges agree from both sides; anything else can send that walk around in circles.
Result<> CheckPolygonShapes(const std::uint8_t* data, const dtMeshHeader& h, std::size_t verts_at,
                            std::size_t polys_at) {
  auto vertex = [&](int index) {
    const std::size_t at = verts_at + 12 * static_cast<std::size_t>(index);
    return Vector2(ReadAt<float>(data, at), ReadAt<float>(data, at + 8));  // x and z
  };
  auto poly_at = [&](int index) {
    return ReadAt<dtPoly>(data, polys_at + sizeof(dtPoly) * static_cast<std::size_t>(index));
  };
  // 0 until the first polygon sets the direction that the rest must share.
  int winding = 0;
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly poly = poly_at(i);
    const int n = poly.vertCount;
    double area = 0;
    int turn = 0;
    for (int k = 0; k < n; ++k) {
      const Vector2 a = vertex(poly.verts[k]), b = vertex(poly.verts[(k + 1) % n]),
                    c = vertex(poly.verts[(k + 2) % n]);
      // Sums up twice the signed area. The square (0,0), (0,1), (1,1), (1,0) gives 0 - 1 - 1 + 0 =
      // -2, so its orientation is -1, and each of its corners turns with sign -1 as well.
      area += double(a.x) * b.y - double(b.x) * a.y;
      const double cross = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
      const int sign = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
      // A corner on a straight line has sign 0 and is allowed; only two corners turning opposite
      // ways make the polygon fail.
      if (sign != 0 && turn != 0 && sign != turn) return Fail("polygon {} is not convex", i);
      if (sign != 0) turn = sign;
    }
    const int orientation = area > 0 ? 1 : (area < 0 ? -1 : 0);
    if (orientation == 0 || (turn != 0 && turn != orientation)) {
      return Fail("polygon {} is degenerate", i);
    }
    if (winding != 0 && orientation != winding) return Fail("polygon {} is wound the other way", i);
    winding = orientation;
    for (int k = 0; k < n; ++k) {
      const unsigned short nei = poly.neis[k];
      // 0 marks a border edge and DT_EXT_LINK a link out of the tile; neither has a partner to
      // compare with.
      if (nei == 0 || (nei & DT_EXT_LINK) != 0) continue;
      // The neighbour has the same edge, reversed, and names this polygon across it.
      const int other_index = nei - 1;
      const dtPoly other = poly_at(other_index);
      const unsigned short va = poly.verts[k], vb = poly.verts[(k + 1) % n];
      // A polygon named as its own neighbour fails at once.
      bool matched = other_index != i;
      if (matched) {
        matched = false;
        for (int m = 0; m < other.vertCount && !matched; ++m) {
          matched = other.verts[m] == vb && other.verts[(m + 1) % other.vertCount] == va &&
                    other.neis[m] == i + 1;
        }
      }
      if (!matched)
        return Fail("polygon {} and its neighbour {} disagree on their edge", i, other_index);
    }
  }
  return Ok();
}

// Everything Detour reads without checking: counts against the size, and every index into the
// arrays. Off-mesh links are not something we build, so a tile carrying them is refused.
Result<> ValidateTile(const std::uint8_t* data, std::size_t size) {
  // The header can only be copied out once the buffer is known to hold one.
  if (size < sizeof(dtMeshHeader)) return Fail("the mesh data is {} bytes, too short", size);
  const auto h = ReadAt<dtMeshHeader>(data, 0);
  if (h.magic != DT_NAVMESH_MAGIC) return Fail("the mesh data has a wrong magic number");
  if (h.version != DT_NAVMESH_VERSION) {
    return Fail("the mesh data is of version {}, expected {}", h.version, DT_NAVMESH_VERSION);
  }
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int count : counts) {
    // An element takes at least one byte, so no honest count exceeds the size. The bound also
    // keeps the products in LayoutOf small.
    if (count < 0 || static_cast<std::size_t>(count) > size) {
      return Fail("the mesh data has a count of {} out of range", count);
    }
  }
  if (h.polyCount == 0 || h.vertCount < 3) return Fail("the mesh data has no polygons");
  // A squared distance of 1e14 at this limit still lies well within a float's range.
  auto in_range = [](float v) { return std::isfinite(v) && std::abs(v) <= kNavMaxCoordinate; };
  for (int i = 0; i < 3; ++i) {
    if (!in_range(h.bmin[i]) || !in_range(h.bmax[i]) || h.bmin[i] > h.bmax[i]) {
      return Fail("the mesh data has broken bounds");
    }
  }
  if (!std::isfinite(h.bvQuantFactor) || !std::isfinite(h.walkableHeight) ||
      !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb)) {
    return Fail("the mesh data has a value that is not finite");
  }
  const NavTileLayout layout = LayoutOf(h);
  // Demands an exact match. From here on each array is known to lie inside the buffer, which the
  // loops below rely on when they read by count alone.
  if (layout.total() != size) {
    return Fail("the mesh data is {} bytes, its header asks for {}", size, layout.total());
  }
  // Off-mesh polygons would come after the ground polygons, so without them the base equals the
  // polygon count.
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) {
    return Fail("the mesh data has off-mesh links, which are not supported");
  }
  // Detail mesh i belongs to polygon i, so the two counts have to agree.
  if (h.detailMeshCount != h.polyCount) {
    return Fail("the mesh data has {} detail meshes for {} polygons", h.detailMeshCount,
                h.polyCount);
  }
  std::size_t offset = layout.header;
  const std::size_t verts_at = offset;
  for (int i = 0; i < h.vertCount * 3; ++i) {
    if (!in_range(ReadAt<float>(data, verts_at + 4 * std::size_t(i)))) {
      return Fail("vertex {} of the mesh data is out of range", i / 3);
    }
  }
  offset += layout.verts;
  const std::size_t polys_at = offset;
  // Keeps each polygon's corner count for the detail triangles, whose indices start with those
  // corners.
  std::vector<int> poly_verts(std::size_t(h.polyCount));
  for (int i = 0; i < h.polyCount; ++i) {
    const auto poly = ReadAt<dtPoly>(data, polys_at + sizeof(dtPoly) * std::size_t(i));
    // The corner count is checked before the loop below, since verts and neis have room for
    // DT_VERTS_PER_POLYGON entries.
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 ||
        poly.vertCount > DT_VERTS_PER_POLYGON) {
      return Fail("polygon {} of the mesh data is malformed", i);
    }
    if (poly.getArea() > kNavMaxArea)
      return Fail("polygon {} has area {}, beyond {}", i, poly.getArea(), kNavMaxArea);
    poly_verts[std::size_t(i)] = poly.vertCount;
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= h.vertCount) return Fail("polygon {} names a missing vertex", i);
      const unsigned short nei = poly.neis[k];
      // Being one higher than an index, a neighbour equal to polyCount is still valid and names
      // the last polygon.
      if (nei != 0 && (nei & DT_EXT_LINK) == 0 && nei > h.polyCount) {
        return Fail("polygon {} names a missing neighbour", i);
      }
    }
  }
  // This has to wait until the loop above has passed every polygon: it follows neighbour and
  // vertex indices without testing them, also those of polygons further on.
  if (auto shapes = CheckPolygonShapes(data, h, verts_at, polys_at); !shapes) return shapes;
  // Steps over the links without reading them; Detour fills that array itself when the tile is
  // added.
  offset += layout.polys + layout.links;
  const std::size_t details_at = offset;
  offset += layout.detail_meshes;
  for (int i = 0; i < h.detailVertCount * 3; ++i) {
    if (!in_range(ReadAt<float>(data, offset + 4 * std::size_t(i)))) {
      return Fail("detail vertex {} of the mesh data is out of range", i / 3);
    }
  }
  offset += layout.detail_verts;
  const std::size_t tris_at = offset;
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const auto pd = ReadAt<dtPolyDetail>(data, details_at + sizeof(dtPolyDetail) * std::size_t(i));
    // Widened before adding, so a base near the top of its 32-bit range cannot wrap round to a
    // small sum.
    if (std::size_t(pd.vertBase) + pd.vertCount > std::size_t(h.detailVertCount) ||
        std::size_t(pd.triBase) + pd.triCount > std::size_t(h.detailTriCount)) {
      return Fail("detail mesh {} of the mesh data is out of range", i);
    }
    const int own = poly_verts[std::size_t(i)];
    // Detour's nearest-point search walks the detail triangles' boundary edges and relies on
    // finding one.
    bool boundary = false;
    for (unsigned t = 0; t < pd.triCount; ++t) {
      const std::uint8_t* tri = data + tris_at + 4 * (std::size_t(pd.triBase) + t);
      for (int k = 0; k < 3; ++k) {
        // Indices below own mean the polygon's corners and the rest its extra detail vertices.
        // With 4 corners and 2 extra vertices 0 to 5 are valid, and 4 is the first extra one.
        if (tri[k] >= own + pd.vertCount) return Fail("detail mesh {} names a missing vertex", i);
        // The fourth byte holds two bits for each edge: with the value 4, shifting by 2 for k = 1
        // leaves 1, so the second edge is a boundary.
        if ((tri[3] >> (2 * k)) & DT_DETAIL_EDGE_BOUNDARY) boundary = true;
      }
    }
    if (!boundary) return Fail("detail mesh {} of the mesh data has no boundary edge", i);
  }
  offset += layout.detail_tris;
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const auto node = ReadAt<dtBVNode>(data, offset + sizeof(dtBVNode) * std::size_t(i));
    // A value of 0 or more marks a leaf and is its polygon; a negative one is the distance to skip
    // when the node's box is missed.
    if (node.i >= h.polyCount) return Fail("the mesh data's search tree names a missing polygon");
    // An inner node skips its subtree: forward, and not past the tree's end.
    if (node.i < 0 && (node.i == std::numeric_limits<int>::min() ||
                       static_cast<long long>(i) - node.i > h.bvNodeCount)) {
      return Fail("the mesh data's search tree skips out of itself");
    }
  }
  return Ok();
}

}  // namespace

NavMeshData::~NavMeshData() {
  // Frees the tile copy as well, since init took it over with DT_TILE_FREE_DATA.
  dtFreeNavMesh(mesh_);
}

Result<std::shared_ptr<NavMeshData>> NavMeshData::FromTile(const std::uint8_t* tile,
                                                           std::size_t size,
                                                           const NavMeshBuildSettings& settings,
                                                           std::string_view name) {
  if (auto valid = ValidateTile(tile, size); !valid) return Fail("{}: {}", name, valid.error());
  std::shared_ptr<NavMeshData> data(new NavMeshData());
  // Two copies are made: this one is kept for ToBytes, the one below belongs to Detour, which
  // writes links into it.
  data->tile_.assign(tile, tile + size);
  data->settings_ = settings;
  // Comes from dtAlloc because Detour releases it with its own dtFree.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
  if (copy == nullptr) return Fail("{}: out of memory for the mesh", name);
  std::memcpy(copy, tile, size);
  data->mesh_ = dtAllocNavMesh();
  if (data->mesh_ == nullptr) {
    dtFree(copy);
    return Fail("{}: out of memory for the mesh", name);
  }
  // Once this succeeds the copy belongs to mesh_ and must not be freed here.
  const dtStatus status = data->mesh_->init(copy, static_cast<int>(size), DT_TILE_FREE_DATA);
  if (dtStatusFailed(status)) {
    // On failure Detour has not taken the data.
    dtFree(copy);
    return Fail("{}: Detour refused the mesh data (status {:#x})", name, status);
  }
  const auto h = ReadAt<dtMeshHeader>(tile, 0);
  data->bounds_min_ = Vector3(h.bmin[0], h.bmin[1], h.bmin[2]);
  data->bounds_max_ = Vector3(h.bmax[0], h.bmax[1], h.bmax[2]);
  data->polygon_count_ = h.polyCount;
  return data;
}

Bytes NavMeshData::ToBytes() const {
  Bytes out;
  out.reserve(kNavFileHeaderSize + tile_.size());
  out.insert(out.end(), std::begin(kNavFileMagic), std::end(kNavFileMagic));
  PutU32(out, kNavFileVersion);
  PutU32(out, static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  PutU32(out, static_cast<std::uint32_t>(tile_.size()));
  // The checksum covers the tile only, not the settings, which FromBytes tests by their values
  // instead.
  PutU32(out, NavChecksum(tile_.data(), tile_.size()));
  const NavMeshBuildSettings& s = settings_;
  // This order is the file format. FromBytes reads the same fields at fixed offsets, so inserting
  // or moving one shifts all that follow.
  for (float f :
       {s.agentRadius, s.agentHeight, s.agentSlope, s.agentClimb, s.cellSize, s.cellHeight,
        s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError}) {
    PutF32(out, f);
  }
  // The one integer among the settings: ten floats come before it and two after, which makes the
  // thirteen fields.
  PutU32(out, static_cast<std::uint32_t>(s.maxVertsPerPoly));
  PutF32(out, s.detailSampleDistance);
  PutF32(out, s.detailSampleMaxError);
  out.insert(out.end(), tile_.begin(), tile_.end());
  return out;
}

Result<std::shared_ptr<NavMeshData>> NavMeshData::FromBytes(const Bytes& bytes,
                                                            std::string_view name) {
  // With this passed, the reads at fixed offsets stay inside the buffer and the size subtraction
  // further down cannot wrap below zero.
  if (bytes.size() < kNavFileHeaderSize) {
    return Fail("{}: {} bytes, too short for a navmesh", name, bytes.size());
  }
  const std::uint8_t* p = bytes.data();
  if (std::memcmp(p, kNavFileMagic, 4) != 0) return Fail("{}: not a navmesh file", name);
  const std::uint32_t version = GetU32(p + 4);
  if (version != kNavFileVersion) {
    return Fail("{}: navmesh format version {}, expected {}", name, version, kNavFileVersion);
  }
  const std::uint32_t detour_version = GetU32(p + 8);
  if (detour_version != static_cast<std::uint32_t>(DT_NAVMESH_VERSION)) {
    return Fail("{}: mesh data of Detour version {}, expected {}", name, detour_version,
                DT_NAVMESH_VERSION);
  }
  const std::uint32_t payload = GetU32(p + 12);
  // The payload must fill the rest of the file exactly, so both a truncated file and one with
  // trailing bytes are refused.
  if (payload > kNavMaxPayload || payload != bytes.size() - kNavFileHeaderSize) {
    return Fail("{}: the header announces {} bytes of mesh data, the file holds {}", name, payload,
                bytes.size() - kNavFileHeaderSize);
  }
  const std::uint8_t* tile = p + kNavFileHeaderSize;
  // Comparing this before the tile is examined lets a damaged file be reported as damaged rather
  // than by whichever field happened to break.
  if (NavChecksum(tile, payload) != GetU32(p + 16)) {
    return Fail("{}: the mesh data does not match its checksum (damaged)", name);
  }
  NavMeshBuildSettings s;
  const std::uint8_t* f = p + 20;
  s.agentRadius = GetF32(f);
  s.agentHeight = GetF32(f + 4);
  s.agentSlope = GetF32(f + 8);
  s.agentClimb = GetF32(f + 12);
  s.cellSize = GetF32(f + 16);
  s.cellHeight = GetF32(f + 20);
  s.minRegionArea = GetF32(f + 24);
  s.mergeRegionArea = GetF32(f + 28);
  s.maxEdgeLength = GetF32(f + 32);
  s.maxSimplificationError = GetF32(f + 36);
  // Byte 40 of the settings follows the ten floats. A stored value too large for an int comes out
  // negative and fails in CheckSettings.
  s.maxVertsPerPoly = static_cast<int>(GetU32(f + 40));
  s.detailSampleDistance = GetF32(f + 44);
  s.detailSampleMaxError = GetF32(f + 48);
  if (auto ok = CheckSettings(s); !ok) return Fail("{}: {}", name, ok.error());
  return FromTile(tile, payload, s, name);
}

Result<std::shared_ptr<NavMeshData>> BuildNavMesh(const std::vector<Vector3>& vertices,
                                                  const std::vector<int>& triangles,
                                                  const NavMeshBuildSettings& settings) {
  if (auto ok = CheckSettings(settings); !ok) return Fail("cannot build a navmesh: {}", ok.error());
  if (auto ok = CheckGeometry(vertices, triangles); !ok) {
    return Fail("cannot build a navmesh: {}", ok.error());
  }
  // Recast wants a flat run of floats, which holds only as long as Vector3 is three floats without
  // padding.
  const auto* verts = reinterpret_cast<const float*>(vertices.data());
  const int nverts = static_cast<int>(vertices.size());
  const int ntris = static_cast<int>(triangles.size() / 3);
  const NavMeshBuildSettings& s = settings;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Rounding leans towards the agent needing more room: height and radius go up, climb goes down.
  // With cells 0.2 high, a height of 1.9 takes 10 cells (9.5) and a climb of 0.5 only 2 (2.5).
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // World units become cells; 0 turns off the splitting of long edges.
  cfg.maxEdgeLen = static_cast<int>(std::max(0.0f, s.maxEdgeLength) / cfg.cs);
  cfg.maxSimplificationError = std::max(0.0f, s.maxSimplificationError);
  // An area in square units becomes a number of cells: 2 square units at a cell size of 0.5 are 2
  // / 0.25 = 8 cells.
  cfg.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = static_cast<int>(std::max(0.0f, s.mergeRegionArea) / (cfg.cs * cfg.cs));
  cfg.maxVertsPerPoly = s.maxVertsPerPoly;
  // The setting counts in cells, so 6 at a cell size of 0.5 samples every 3 units. Below 0.9 it
  // becomes 0, which switches the interior height samples off.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * std::max(0.0f, s.detailSampleMaxError);
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // Counted in doubles before rcCalcGridSize stores ints, so an enormous grid is refused instead
  // of overflowing. A level of 1000 x 1000 units at 0.0625 asks for 256 million cells and fails;
  // at 0.25 it needs 16 million and passes.
  const double grid_w = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
  const double grid_h = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
  // Only x and z count: a flat floor is fine, while a lone wall along one axis has no ground to
  // cover.
  if (grid_w < 1 || grid_h < 1) {
    return Fail("cannot build a navmesh: the geometry has no extent on the ground plane");
  }
  if (grid_w * grid_h > kNavMaxGridCells) {
    return Fail(
        "cannot build a navmesh: {}x{} cells of {} units is too fine a grid; raise cellSize",
        grid_w, grid_h, cfg.cs);
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  NavBuildContext ctx;
  NavBuildParts parts;
  auto failed = [&ctx](const char* step) {
    return Fail("cannot build a navmesh: {} failed{}{}", step, ctx.first_error.empty() ? "" : ": ",
                ctx.first_error);
  };
  parts.solid = rcAllocHeightfield();
  if (parts.solid == nullptr || !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height,
                                                     cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return failed("the height field");
  }
  // Starts out as not walkable because rcMarkWalkableTriangles only writes the entries of
  // triangles that are.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, triangles.data(), ntris,
                          areas.data());
  // A floor wound upside down or too steep ends here, with a clearer message than the empty
  // contour set it would lead to.
  if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; })) {
    return Fail("cannot build a navmesh: no triangle faces up within {} degrees", s.agentSlope);
  }
  // Triangles that are not walkable go in too; they become the obstacles and ceilings that the
  // filters below test against.
  if (!rcRasterizeTriangles(&ctx, verts, nverts, triangles.data(), areas.data(), ntris,
                            *parts.solid, cfg.walkableClimb)) {
    return failed("rasterising");
  }
  // The order matters: this filter makes low obstacles walkable again and would undo the ledge
  // filter if it ran after it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
  parts.compact = rcAllocCompactHeightfield();
  if (parts.compact == nullptr ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid,
                                 *parts.compact)) {
    return failed("compacting");
  }
  // The compact field replaces this one, so its memory goes back before the later steps. Clearing
  // the pointer keeps NavBuildParts from freeing it twice.
  rcFreeHeightField(parts.solid);
  parts.solid = nullptr;
  // Pulls the walkable area in from walls and edges by the radius, so that the agent's centre can
  // later be treated as a point on the mesh.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact)) return failed("eroding");
  // Has to follow the erosion, whose result it measures, and come before rcBuildRegions, which
  // grows its regions from these distances.
  if (!rcBuildDistanceField(&ctx, *parts.compact)) return failed("the distance field");
  if (!rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return failed("the regions");
  }
  parts.contours = rcAllocContourSet();
  if (parts.contours == nullptr ||
      !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                       *parts.contours)) {
    return failed("the contours");
  }
  // An empty set is not an error to Recast. It comes about, for instance, when a corridor 1 unit
  // wide is eroded by 0.6 from both sides.
  if (parts.contours->nconts == 0) {
    return Fail(
        "cannot build a navmesh: nothing is left walkable for an agent of radius {} and "
        "height {}",
        s.agentRadius, s.agentHeight);
  }
  parts.polys = rcAllocPolyMesh();
  if (parts.polys == nullptr ||
      !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys)) {
    return failed("the polygon mesh");
  }
  parts.detail = rcAllocPolyMeshDetail();
  if (parts.detail == nullptr ||
      !rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *parts.detail)) {
    return failed("the detail mesh");
  }
  rcPolyMesh& pm = *parts.polys;
  if (pm.npolys == 0) return Fail("cannot build a navmesh: no walkable polygon came out");
  // Vertex indices are 16-bit with 0xffff kept as the marker for none, so 65534 vertices are the
  // most that fit.
  if (pm.nverts >= 0xffff) {
    return Fail("cannot build a navmesh: {} vertices are more than one mesh holds; raise cellSize",
                pm.nverts);
  }
  for (int i = 0; i < pm.npolys; ++i) {
    // Every walkable polygon is area 0; its flag is the area's bit, which masks test.
    if (pm.areas[i] == RC_WALKABLE_AREA) pm.areas[i] = 0;
    // A dtQueryFilter passes only polygons that share a flag with it, so a flag of 0 would leave
    // the polygon unreachable. The area has to be changed as well, because RC_WALKABLE_AREA is 63
    // and ValidateTile refuses areas above kNavMaxArea.
    pm.flags[i] = kNavWalkableFlag;
  }
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = parts.detail->meshes;
  params.detailVerts = parts.detail->verts;
  params.detailVertsCount = parts.detail->nverts;
  params.detailTris = parts.detail->tris;
  params.detailTriCount = parts.detail->ntris;
  // These three are in world units, unlike their namesakes in cfg, which count cells.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  // The polygon mesh stores its vertices as whole cells from bmin; Detour needs both cell sizes to
  // turn them back into positions.
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* tile = nullptr;
  int tile_size = 0;
  if (!dtCreateNavMeshData(&params, &tile, &tile_size)) {
    return Fail("cannot build a navmesh: Detour could not make the mesh data");
  }
  // A fresh build passes the same validation as a loaded file. The caller's settings are stored as
  // given, not in the converted form of cfg.
  auto data = NavMeshData::FromTile(tile, static_cast<std::size_t>(tile_size), settings, "navmesh");
  // FromTile works on copies, so the builder's buffer is released here whether it succeeded or
  // not.
  dtFree(tile);
  return data;
}

}  // namespace hearth::engine
