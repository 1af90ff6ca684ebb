/*
 * Exercises navigation from end to end: triangles become a mesh, the mesh answers path, sample and
 * ray queries, it goes to bytes and back, and agents walk it. Tests that need a level build their
 * own NavWorld, so no state passes from one test to the next. Within a test, result objects such
 * as a path or a hit are often reused, which also shows that a later query overwrites the earlier
 * answer. Walking takes frames: a test places an agent, gives it a destination, then runs the
 * engine until a condition holds or a frame limit is reached. The damaged-file test edits bytes at
 * offsets worked out from Detour's tile layout.
 */
#include "engine/navigation/navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/nav_world.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace hearth::engine {
namespace {

using testing::AddGroundQuad;
using testing::FastSettings;
using testing::InsideWall;
using testing::NavWorld;

// Samples every segment of the path and reports the first point inside the wall.
bool PathCrossesWall(const std::vector<Vector3>& corners) {
  // Starting at 1 pairs each corner with the one before it. A path with no corner or a single one
  // has no segment and counts as not crossing, so callers must check the corner count separately.
  for (std::size_t i = 1; i < corners.size(); ++i) {
    // 51 samples with both ends included. A straight segment from x = -5 to x = 5 is tested every
    // 0.2 units, so a wall much thinner than that could slip between two samples.
    for (int k = 0; k <= 50; ++k) {
      if (InsideWall(glm::mix(corners[i - 1], corners[i], k / 50.0f))) return true;
    }
  }
  return false;
}

// Agents -------------------------------------------------------------------------------------

NavMeshAgent& AddAgent(NavWorld& world, const char* name, Vector3 at) {
  // The position is set before the component is added, so the agent already stands at its place
  // when it comes to life. The returned reference belongs to the object in the world's engine and
  // ends with it.
  auto& object = world.engine->CreateObject(name);
  object.transform().set_position(at);
  return object.AddComponent<NavMeshAgent>();
}

// Runs frames until done() or the limit; returns the frames run.
template <class F>
int RunUntil(NavWorld& world, F done, int limit = 2000) {
  // done() is asked before each frame, so a condition that already holds returns 0 with no frame
  // run. It is not asked again after the last frame: a result equal to the limit means it was
  // never seen to hold. Callers also use done() to watch something in each frame.
  for (int frame = 0; frame < limit; ++frame) {
    if (done()) return frame;
    world.engine->RunFrame();
  }
  return limit;
}

TEST(BuildNavMeshTest, RefusesEmptyAndDegenerateInput) {
  // The order of the indices decides which way a triangle faces. With these corners 0, 3, 2 gives
  // the normal (10, 0, 0)-free product (0, 100, 0), which points up, while 0, 1, 2 gives (0, -100,
  // 0), which points down.
  const std::vector<Vector3> quad = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  const std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // An upright triangle: its normal has no y part at all, so it faces neither up nor down although
  // its area is not zero.
  const std::vector<Vector3> wall = {{0, 0, 0}, {10, 0, 10}, {0, 10, 0}};
  const std::vector<Vector3> nan = {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 10}};
  NavMeshBuildSettings zero_cell = FastSettings();
  zero_cell.cellSize = 0;
  NavMeshBuildSettings fat_agent = FastSettings();
  // No point of the 10 by 10 quad is more than 5 units from an edge, so keeping a distance of 20
  // from the edges leaves no ground.
  fat_agent.agentRadius = 20;
  const struct {
    const char* what;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    NavMeshBuildSettings settings;
    const char* message;
  } cases[] = {
      {"nothing", {}, {}, FastSettings(), "no geometry"},
      {"no triangles", quad, {}, FastSettings(), "no geometry"},
      {"partial triangle", quad, {0, 3}, FastSettings(), "multiple of 3"},
      {"index out of range", quad, {0, 3, 9}, FastSettings(), "names vertex 9"},
      {"negative index", quad, {0, -1, 2}, FastSettings(), "names vertex -1"},
      {"not finite", nan, {0, 2, 1}, FastSettings(), "not finite"},
      {"collinear", line, {0, 1, 2}, FastSettings(), "degenerate"},
      {"vertical only", wall, {0, 2, 1}, FastSettings(), "faces up"},
      {"facing down", quad, {0, 1, 2, 0, 2, 3}, FastSettings(), "faces up"},
      {"zero cell size", quad, {0, 3, 2, 0, 2, 1}, zero_cell, "cellSize"},
      {"agent wider than the ground", quad, {0, 3, 2, 0, 2, 1}, fat_agent, "nothing is left"},
  };
  for (const auto& c : cases) {
    auto built = BuildNavMesh(c.vertices, c.triangles, c.settings);
    // The assert ends the test before error() is read from a build that went through.
    ASSERT_FALSE(built) << c.what;
    EXPECT_NE(built.error().find(c.message), std::string::npos) << c.what << ": " << built.error();
  }
  // The same quad with upward triangles and unchanged settings builds, so the quad itself is not
  // what made the cases above fail.
  auto good = BuildNavMesh(quad, {0, 3, 2, 0, 2, 1}, FastSettings());
  ASSERT_TRUE(good) << good.error();
  EXPECT_GT((*good)->polygonCount(), 0);
}

TEST(NavigationTest, PathGoesAroundTheWall) {
  NavWorld world;
  NavMeshPath path;
  // Start and target lie on opposite sides of the wall, and the straight line between them runs
  // through it.
  ASSERT_TRUE(world.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, Navigation::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // A detour needs at least a start, one turn and an end. Two corners would be the straight line
  // through the wall.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -5, 0.3f);
  EXPECT_NEAR(path.corners.back().x, 5, 0.3f);
  EXPECT_FALSE(PathCrossesWall(path.corners));
  // It turns past one end of the wall.
  bool past_end = false;
  // Taking the absolute value accepts a turn around either end, since both ways round are equally
  // valid.
  for (const Vector3& c : path.corners) past_end |= std::abs(c.z) >= testing::kWallHalfZ;
  EXPECT_TRUE(past_end);
  // A straight walk with nothing in the way has just its two ends.
  ASSERT_TRUE(world.nav().CalculatePath({-5, 0, -8}, {5, 0, -8}, Navigation::kAllAreas, path));
  // The path object still held the detour, so a count of 2 also shows that old corners are
  // replaced and not added to.
  EXPECT_EQ(path.corners.size(), 2u);
  // No area allowed: no path.
  EXPECT_FALSE(world.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, 0, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST(NavigationTest, UnreachableTargetsArePartialOrInvalid) {
  // Two islands four units apart.
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  // The first island covers x from -10 to -2 and the second x from 2 to 10, with nothing to join
  // them.
  AddGroundQuad(vertices, triangles, -10, -2, -5, 5);
  AddGroundQuad(vertices, triangles, 2, 10, -5, 5);
  auto data = BuildNavMesh(vertices, triangles, FastSettings());
  ASSERT_TRUE(data) << data.error();
  testing::TempDir dir;
  auto engine = testing::MakeTestEngine(dir.path());
  // This Navigation gets its mesh directly and has no surface behind it. It refers to the engine
  // and is declared after it, so it is destroyed first; the temporary directory is declared before
  // both and goes last.
  Navigation nav(*engine);
  const int id = nav.AddNavMeshData(*data);
  ASSERT_GT(id, 0);
  NavMeshPath path;
  ASSERT_TRUE(nav.CalculatePath({-6, 0, 0}, {6, 0, 0}, Navigation::kAllAreas, path));
  // A partial path still makes CalculatePath() return true. A caller that needs to arrive has to
  // look at the status as well.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners.empty());
  // The walk ends at the first island's edge nearest the target.
  EXPECT_LT(path.corners.back().x, -1.5f);
  // The island ends at x = -2 and the mesh stops short of that by the agent's radius, so the last
  // corner is expected between -3 and -1.5.
  EXPECT_GT(path.corners.back().x, -3);
  // A target nowhere near a mesh, or a start off it: invalid, no corners.
  EXPECT_FALSE(nav.CalculatePath({-6, 0, 0}, {100, 0, 100}, Navigation::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  // The partial path had left corners in this object, so a failed search has to clear them.
  EXPECT_TRUE(path.corners.empty());
  // The start is right above the first island but 50 units up, too far to be put on the mesh.
  EXPECT_FALSE(nav.CalculatePath({-6, 50, 0}, {-7, 0, 0}, Navigation::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  // Once the mesh is removed nothing is reachable.
  nav.RemoveNavMeshData(id);
  nav.RemoveNavMeshData(id);  // unknown now: ignored
  EXPECT_FALSE(nav.CalculatePath({-6, 0, 0}, {-7, 0, 0}, Navigation::kAllAreas, path));
}

TEST(NavigationTest, SeveralMeshesAnswerByNearnessAndTheCrowdMovesOn) {
  std::vector<Vector3> va, vb;
  std::vector<int> ta, tb;
  AddGroundQuad(va, ta, 0, 10, 0, 10);
  // The last argument lifts this quad to y = 3, so height as well as x tells which mesh gave an
  // answer.
  AddGroundQuad(vb, tb, 100, 110, 0, 10, 3);
  auto a = BuildNavMesh(va, ta, FastSettings());
  auto b = BuildNavMesh(vb, tb, FastSettings());
  ASSERT_TRUE(a && b);
  NavWorld world(false);
  world.surface->set_enabled(false);  // only the two meshes below
  const int id_a = world.nav().AddNavMeshData(*a);
  world.nav().AddNavMeshData(*b);
  NavMeshHit hit;
  // The point floats half a unit above the second mesh and some 95 units from the first, so with a
  // reach of 1 only the second can answer.
  ASSERT_TRUE(world.nav().SamplePosition({105, 3.5f, 5}, hit, 1, Navigation::kAllAreas));
  EXPECT_NEAR(hit.position.y, 3, 0.25f);
  NavMeshPath path;
  ASSERT_TRUE(world.nav().CalculatePath({101, 3, 1}, {109, 3, 9}, Navigation::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // The crowd walks the first mesh: an agent on the second stands off it until the first goes.
  auto& object = world.engine->CreateObject("Walker");
  object.transform().set_position({105, 3, 5});
  auto& agent = object.AddComponent<NavMeshAgent>();
  // The second mesh is right under the agent's feet and answers queries, yet being on a mesh is
  // judged by the one the crowd walks.
  EXPECT_FALSE(agent.isOnNavMesh());
  world.nav().RemoveNavMeshData(id_a);
  // No frame runs after the removal, so the agent must already count as standing on the remaining
  // mesh here.
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({108, 3, 8}));
  // remainingDistance() reads 0 for an agent without a path, so hasPath() has to be asked too, or
  // the wait could end before the walk began.
  RunUntil(world, [&] { return agent.hasPath() && agent.remainingDistance() < 0.1f; });
  // The frame count from RunUntil() is dropped, so a walk that ran into the limit shows up here as
  // a wrong position.
  EXPECT_NEAR(agent.transform().position().x, 108, 0.15f);
}

TEST(NavigationTest, SamplePositionAndRaycast) {
  NavWorld world;
  NavMeshHit hit;
  // The point is 1 unit above the ground, within the reach of 2. The hit keeps its x, and its
  // distance is the drop of about 1.
  ASSERT_TRUE(world.nav().SamplePosition({-5, 1, 3}, hit, 2, Navigation::kAllAreas));
  EXPECT_NEAR(hit.position.y, 0, 0.25f);
  EXPECT_NEAR(hit.position.x, -5, 0.01f);
  EXPECT_NEAR(hit.distance, 1, 0.25f);
  // The mask holds the area as a bit, not as its index, so it can be tested against an area mask
  // directly.
  EXPECT_EQ(hit.mask, 1 << Navigation::kWalkableArea);
  EXPECT_FALSE(world.nav().SamplePosition({-5, 10, 3}, hit, 2, Navigation::kAllAreas));
  // The hit was filled by the successful query above, so the flag must be cleared when nothing is
  // found.
  EXPECT_FALSE(hit.hit);
  EXPECT_FALSE(world.nav().SamplePosition({50, 0, 50}, hit, 2, Navigation::kAllAreas));

  // A ray along the ground into the wall stops at its edge (less the agent's radius).
  ASSERT_TRUE(world.nav().Raycast({-5, 0, 0}, {5, 0, 0}, hit, Navigation::kAllAreas));
  EXPECT_TRUE(hit.hit);
  EXPECT_LT(hit.position.x, -testing::kWallHalfX);
  EXPECT_GT(hit.position.x, -testing::kWallHalfX - 1);
  // The normal points back toward where the ray came from, which is -x for a ray travelling along
  // +x.
  EXPECT_NEAR(hit.normal.x, -1, 0.01f);
  // Past the wall's end it gets through.
  EXPECT_FALSE(world.nav().Raycast({-5, 0, -8}, {5, 0, -8}, hit, Navigation::kAllAreas));
  EXPECT_FALSE(hit.hit);
  ASSERT_TRUE(world.nav().FindClosestEdge({-3, 0, 0}, hit, Navigation::kAllAreas));
  // From x = -3 the wall's face is 3 - kWallHalfX away, and the mesh border lies one agent radius
  // before that face.
  EXPECT_NEAR(hit.distance, 3 - testing::kWallHalfX - FastSettings().agentRadius, 0.3f);
}

TEST(NavigationTest, SurfaceCollectsOnlyItsLayersAndLeavesWhenDisabled) {
  NavWorld world;
  NavMeshPath path;
  ASSERT_EQ(world.nav().navMeshCount(), 1);
  world.surface->set_enabled(false);
  EXPECT_EQ(world.nav().navMeshCount(), 0);
  EXPECT_FALSE(world.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, Navigation::kAllAreas, path));
  // Enabling the surface again brings back the mesh it already had; no new build is asked for.
  world.surface->set_enabled(true);
  EXPECT_TRUE(world.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, Navigation::kAllAreas, path));

  // The wall on a layer the mask leaves out: the straight line is open.
  world.engine->Find("Level/Wall")->set_layer(8);
  // Clears bit 8 and leaves the other bits set, so just the wall's layer drops out of the next
  // build.
  world.surface->layerMask = ~(1 << 8);
  ASSERT_TRUE(world.surface->BuildNavMesh());
  // A second build takes the place of the surface's earlier mesh. A count of 2 would mean that the
  // old one, wall included, was still answering.
  EXPECT_EQ(world.nav().navMeshCount(), 1);
  ASSERT_TRUE(world.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, Navigation::kAllAreas, path));
  EXPECT_EQ(path.corners.size(), 2u);

  // Mesh renderers give geometry too, in world space.
  auto& floor = world.engine->CreateObject("Floor", &world.level->transform());
  // The vertices below are centred on the origin, so only this transform puts the floor at x = 100
  // and y = 5. The query there fails if they are used without it.
  floor.transform().set_position({100, 5, 0});
  auto mesh = std::make_shared<Mesh>("floor");
  mesh->set_vertices({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}});
  mesh->set_triangles({0, 3, 2, 0, 2, 1});
  floor.AddComponent<MeshRenderer>().set_mesh(mesh);
  ASSERT_TRUE(world.surface->BuildNavMesh());
  NavMeshHit hit;
  ASSERT_TRUE(world.nav().SamplePosition({100, 5.5f, 0}, hit, 1, Navigation::kAllAreas));
  EXPECT_NEAR(hit.position.y, 5, 0.25f);

  // The surface goes along with the level, and its mesh must be gone at once, before another frame
  // runs.
  world.engine->Destroy(*world.level, true);
  EXPECT_EQ(world.nav().navMeshCount(), 0);
}

TEST(NavMeshDataTest, BytesRoundTrip) {
  NavWorld world;
  const auto data = world.surface->navMeshData();
  const Bytes bytes = data->ToBytes();
  auto back = NavMeshData::FromBytes(bytes, "Level.navmesh");
  ASSERT_TRUE(back) << back.error();
  // Writing the loaded mesh again must give the same bytes, which covers data that the two checks
  // below don't compare.
  EXPECT_EQ((*back)->ToBytes(), bytes);
  EXPECT_EQ((*back)->settings(), data->settings());
  EXPECT_EQ((*back)->polygonCount(), data->polygonCount());
  // The loaded mesh answers as the built one did.
  NavMeshPath built_path, loaded_path;
  // A mask of -1 has all its bits set, so no area is left out.
  ASSERT_TRUE(world.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, -1, built_path));
  world.surface->set_navMeshData(*back);
  ASSERT_TRUE(world.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, -1, loaded_path));
  // Compared without a tolerance: the same mesh data and the same query have to give identical
  // corners.
  EXPECT_EQ(loaded_path.corners, built_path.corners);
}

// The file's checksum (FNV-1a over the mesh data), recomputed so that a damaged mesh reaches
// the structural checks.
void Reseal(Bytes& file) {
  // The sum starts at byte 72, after the header and settings, so it doesn't cover those. Call this
  // after the damage is done, as later edits to the mesh data make the sum wrong again. The
  // multiplication wraps at 32 bits, as the hash requires.
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 72; i < file.size(); ++i) hash = (hash ^ file[i]) * 16777619u;
  // Stored lowest byte first at offsets 16 to 19: 0x11223344 becomes 44 33 22 11.
  for (int i = 0; i < 4; ++i) file[16 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
}
void PutInt(Bytes& file, std::size_t at, std::int32_t v) {
  // Copying bytes works at an offset that is not aligned for an int. There is no range check, so
  // at + 4 must not pass the end of the file.
  std::memcpy(&file[at], &v, 4);
}

TEST(NavMeshDataTest, RefusesDamagedBytes) {
  NavWorld world;
  const Bytes good = world.surface->navMeshData()->ToBytes();
  constexpr std::size_t kHeader = 72;     // the file's header and settings
  constexpr std::size_t kTile = kHeader;  // Detour's tile header starts here
  // Offsets in Detour's tile header (ints): polyCount 6, vertCount 7, offMeshBase 14.
  auto tile_int = [](int field) { return kTile + 4 * static_cast<std::size_t>(field); };
  auto count = [&](int field) {
    std::int32_t v;
    std::memcpy(&v, &good[tile_int(field)], 4);
    return static_cast<std::size_t>(v);
  };
  // The arrays after the header (sizeof(dtMeshHeader) = 100): vertices, polygons (32 bytes),
  // links (12), detail meshes (12).
  const std::size_t polys_at = kTile + 100 + 12 * count(7);
  // Field 7 counts vertices of three floats each: with 10 of them the polygons would start at 72 +
  // 100 + 120 = 292. Field 8 counts the links that lie between the polygons and the detail meshes.
  const std::size_t details_at = polys_at + 32 * count(6) + 12 * count(8);
  // Cases that change mesh bytes and call Reseal() have to be caught by a check on the content;
  // without it the checksum would refuse them first, as it does for the flipped byte. The size
  // cases leave the size field at offset 12 disagreeing with the bytes that follow.
  const struct {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* message;
  } cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "too short"},
      {"three bytes", [](Bytes& b) { b.resize(3); }, "too short"},
      {"header only", [](Bytes& b) { b.resize(kHeader); }, "announces"},
      {"half", [](Bytes& b) { b.resize(b.size() / 2); }, "announces"},
      {"last byte missing", [](Bytes& b) { b.pop_back(); }, "announces"},
      {"extra byte", [](Bytes& b) { b.push_back(0); }, "announces"},
      {"wrong magic", [](Bytes& b) { b[0] = 'X'; }, "not a navmesh"},
      {"newer format", [](Bytes& b) { b[4] = 9; }, "format version 9"},
      {"other Detour version", [](Bytes& b) { b[8] = 99; }, "Detour version 99"},
      {"huge size field", [](Bytes& b) { b[15] = 0x7f; }, "announces"},
      {"flipped mesh byte", [](Bytes& b) { b[b.size() / 2] ^= 0x5a; }, "checksum"},
      {"broken settings", [](Bytes& b) { b[20 + 16] = b[21 + 16] = b[22 + 16] = b[23 + 16] = 0; },
       "cellSize"},
      {"tile magic",
       [](Bytes& b) {
         b[kTile] ^= 1;
         Reseal(b);
       },
       "wrong magic"},
      {"polygon count too large",
       [&](Bytes& b) {
         std::int32_t polys;
         std::memcpy(&polys, &b[tile_int(6)], 4);
         // One more polygon means the header describes at least 32 bytes more than the data holds.
         PutInt(b, tile_int(6), polys + 1);
         Reseal(b);
       },
       "header asks for"},
      {"negative vertex count",
       [&](Bytes& b) {
         PutInt(b, tile_int(7), -4);
         Reseal(b);
       },
       "out of range"},
      {"off-mesh links",
       [&](Bytes& b) {
         std::int32_t polys;
         std::memcpy(&polys, &b[tile_int(6)], 4);
         PutInt(b, tile_int(14), polys - 1);  // the last polygon would be a link
         Reseal(b);
       },
       "off-mesh"},
      {"polygon names a missing vertex",
       [&](Bytes& b) {
         // The first polygon's first vertex index (after firstLink).
         b[polys_at + 4] = 0xff;
         // Both bytes set make the 16-bit index 65535, far beyond this mesh's vertices.
         b[polys_at + 5] = 0xff;
         Reseal(b);
       },
       "missing vertex"},
      {"polygon names a missing neighbour",
       [&](Bytes& b) {
         // A polygon has six 16-bit vertex indices at offset 4 and six neighbour entries at offset
         // 16. Entries count from one, as 0 means no neighbour, so 0x7ffe names polygon 32765. The
         // top bit stays clear because Detour uses it to mark links to other tiles.
         b[polys_at + 4 + 12] = 0xfe;
         b[polys_at + 4 + 13] = 0x7f;
         Reseal(b);
       },
       "missing neighbour"},
      {"polygon is its own neighbour",
       [&](Bytes& b) {
         b[polys_at + 16] = 1;  // neis[0] names polygon 0 itself
         b[polys_at + 17] = 0;
         Reseal(b);
       },
       "disagree on their edge"},
      {"polygon turned inside out",
       [&](Bytes& b) {
         // Swap the first polygon's first two vertices.
         std::swap(b[polys_at + 4], b[polys_at + 6]);
         // An index is two bytes wide, so its high byte has to move together with the low one.
         std::swap(b[polys_at + 5], b[polys_at + 7]);
         Reseal(b);
       },
       "polygon 0"},
      {"area beyond a mask's bits",
       [&](Bytes& b) {
         // The byte keeps the area in its low six bits and the polygon type in the top two. 40
         // fits in six bits and leaves the type at ground, but a 32-bit area mask only has bits 0
         // to 31.
         b[polys_at + 31] = 40;  // area 40 of a ground polygon
         Reseal(b);
       },
       "has area 40"},
      {"detail mesh without triangles",
       [&](Bytes& b) {
         b[details_at + 9] = 0;  // the first polygon's detail triangle count
         Reseal(b);
       },
       "no boundary edge"},
      {"vertex far out",
       [&](Bytes& b) {
         // A finite number, so a test for NaN or infinity alone would let it through. It replaces
         // the x of the first vertex.
         const float far = 1e30f;
         std::memcpy(&b[kTile + 100], &far, 4);
         Reseal(b);
       },
       "out of range"},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so faults don't add up from one case to the next.
    Bytes damaged = good;
    c.damage(damaged);
    auto loaded = NavMeshData::FromBytes(damaged, "Forest.navmesh");
    ASSERT_FALSE(loaded) << c.what;
    EXPECT_TRUE(loaded.error().starts_with("Forest.navmesh: ")) << c.what << ": " << loaded.error();
    EXPECT_NE(loaded.error().find(c.message), std::string::npos)
        << c.what << ": " << loaded.error();
  }
}

TEST(NavMeshAgentTest, ReachesItsDestinationAroundTheWallAndStops) {
  NavWorld world;
  auto& agent = AddAgent(world, "Hero", {-5, 0, 0});
  agent.speed = 4;
  agent.stoppingDistance = 0.5f;
  agent.radius = 0.4f;
  world.engine->RunFrame();
  ASSERT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  EXPECT_NEAR(agent.destination().x, 5, 0.01f);
  bool crossed = false;
  RunUntil(world, [&] {
    crossed |= InsideWall(agent.transform().position(), 0.1f);
    // Each condition closes a gap: a pending or absent path makes the remaining distance
    // meaningless, and waiting for a velocity of exactly zero lets the agent finish braking, so
    // the position taken below is where it rests.
    return !agent.pathPending() && agent.hasPath() &&
           agent.remainingDistance() <= agent.stoppingDistance &&
           glm::length(agent.velocity()) == 0;
  });
  EXPECT_FALSE(crossed);
  const Vector3 stop = agent.transform().position();
  EXPECT_LE(glm::length(stop - Vector3(5, 0, 0)), agent.stoppingDistance + 0.05f);
  // It stays stopped, and faces the way it walked last (toward the destination).
  for (int i = 0; i < 20; ++i) world.engine->RunFrame();
  // Exact equality on purpose: an agent at rest must not drift, even by a rounding step.
  EXPECT_EQ(agent.transform().position(), stop);
  // The last leg comes back diagonally from the wall's end, so forward has a clear +x part without
  // being close to 1.
  EXPECT_GT(agent.transform().forward().x, 0.3f);

  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST(NavMeshAgentTest, TwoAgentsPassWithoutTouching) {
  NavWorld world(false);
  auto& a = AddAgent(world, "A", {-6, 0, 0});
  auto& b = AddAgent(world, "B", {6, 0, 0.1f});
  for (NavMeshAgent* agent : {&a, &b}) {
    agent->radius = 0.5f;
    agent->speed = 3;
  }
  world.engine->RunFrame();
  ASSERT_TRUE(a.SetDestination({6, 0, 0}));
  ASSERT_TRUE(b.SetDestination({-6, 0, 0}));
  float closest = 100;
  const int frames = RunUntil(world, [&] {
    // The check runs once per frame, so this follows the gap throughout the walk. The radii add up
    // to 1, and the final expectation asks for more than 0.8, which leaves room for a slight
    // overlap.
    closest = std::min(closest, glm::length(a.transform().position() - b.transform().position()));
    return a.remainingDistance() < 0.1f && b.remainingDistance() < 0.1f && !a.pathPending() &&
           !b.pathPending();
  });
  // A result of 2000 would mean that they never both arrived.
  EXPECT_LT(frames, 2000);
  EXPECT_LT(glm::length(a.transform().position() - a.destination()), 0.1f);
  EXPECT_LT(glm::length(b.transform().position() - b.destination()), 0.1f);
  EXPECT_NEAR(a.destination().x, 6, 0.01f);
  // Head on, they stepped aside for each other.
  EXPECT_GT(closest, 0.8f * (a.radius + b.radius));
}

TEST(NavMeshAgentTest, StopWarpAndLifetime) {
  NavWorld world;
  auto& agent = AddAgent(world, "Hero", {-5, 0, -8});
  world.engine->RunFrame();
  agent.isStopped = true;
  // The destination is accepted while the agent is stopped: it gets a path but doesn't walk it
  // until isStopped is cleared, and then needs no second call.
  ASSERT_TRUE(agent.SetDestination({5, 0, -8}));
  for (int i = 0; i < 30; ++i) world.engine->RunFrame();
  EXPECT_NEAR(agent.transform().position().x, -5, 0.01f);
  EXPECT_TRUE(agent.hasPath());
  agent.isStopped = false;
  for (int i = 0; i < 30; ++i) world.engine->RunFrame();
  EXPECT_GT(agent.transform().position().x, -4.5f);

  // The target is half a unit above the ground; the agent is put down on the mesh, and its old
  // path is dropped.
  ASSERT_TRUE(agent.Warp({5, 0.5f, 5}));
  EXPECT_NEAR(agent.transform().position().x, 5, 0.01f);
  EXPECT_NEAR(agent.transform().position().y, 0, 0.25f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.Warp({500, 0, 0}));

  // Off every mesh an agent cannot be sent anywhere.
  world.surface->set_enabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({-5, 0, -8}));
  world.surface->set_enabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());

  agent.set_enabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  // A disabled agent leaves the count at once, and so does a destroyed one below. Neither waits
  // for a frame.
  EXPECT_EQ(world.nav().agentCount(), 0);
  agent.set_enabled(true);
  EXPECT_EQ(world.nav().agentCount(), 1);
  world.engine->Destroy(agent.scene_object(), true);
  EXPECT_EQ(world.nav().agentCount(), 0);
}

TEST(NavMeshAgentTest, ManyAgentsGrowTheCrowd) {
  NavWorld world(false);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 150; ++i) {
    // Ten rows of fifteen, one unit apart: x runs from -8 to 6 and z from -8 to 1. The pointers
    // are kept while more agents are added, so components must not move in memory.
    agents.push_back(&AddAgent(world, "Walker", {-8 + (i % 15), 0, -8 + (i / 15)}));
  }
  world.engine->RunFrame();
  EXPECT_EQ(world.nav().agentCount(), 150);
  for (NavMeshAgent* agent : agents) {
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  }
  for (int i = 0; i < 10; ++i) world.engine->RunFrame();
  int moving = 0;
  for (NavMeshAgent* agent : agents) moving += glm::length(agent->velocity()) > 0;
  // Asks for more than 100 of the 150, which leaves room for agents hemmed in by their neighbours.
  EXPECT_GT(moving, 100);
}

}  // namespace
}  // namespace hearth::engine
