// Navigation against Detour used directly, on one forest-sized mesh (200 x 200 units, 300 tree
// trunks and rocks as box colliders, baked by a NavMeshSurface). Paths: Navigation::CalculatePath
// against findPath + findStraightPath on a query of the same size, for the same pairs of points.
// Crowd: 200 NavMeshAgents moved by the engine's frame tick against a dtCrowd set up the same way
// (capacity, avoidance, agent parameters) and moved by dtCrowd::update alone, with the same
// destinations. Rounds alternate which side runs first; each line gives the median of the
// per-round ratios.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"

namespace {

using hearth::engine::Vector3;
using BenchClock = std::chrono::steady_clock;

// The ground is centred on the origin, so the forest spans -100 to 100 in x and z.
constexpr float kForestSide = 200;
constexpr int kObstacles = 300;
constexpr int kPaths = 200;
constexpr int kAgents = 200;
constexpr int kRounds = 15;
// Twenty frames of 1/30 s are about 0.67 s of walking per round, or 10 s over the 15 rounds.
constexpr int kFramesPerRound = 20;
constexpr float kFrame = 1.0f / 30;
constexpr int kQueryNodes = 32768;  // as Navigation's own queries
constexpr int kMaxPolys = 4096;
constexpr int kMaxCorners = 1024;

double Seconds(BenchClock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Sorts its own copy, so Report can still pair the caller's values by round. The input must not be
// empty; 15 rounds give index 7, the true middle.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Both vectors hold one time in seconds per round, in the same order, and must be equally long.
// The printed milliseconds are for a whole round, that is 200 paths or 20 crowd frames, not for a
// single path or frame.
void Report(const char* what, const std::vector<double>& ours, const std::vector<double>& base,
            double target) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / base[i]);
  const double r = Median(ratios);
  std::printf("%-44s %8.3f ms vs %8.3f ms  ratio %.3f  target <= %.2f: %s\n", what,
              Median(ours) * 1e3, Median(base) * 1e3, r, target, r <= target ? "met" : "NOT met");
}

// Owns the engine and, through it, the level. The surface pointer refers to a component inside
// that engine, so it is valid only while the Forest lives.
struct Forest {
  std::unique_ptr<hearth::engine::Engine> engine;
  hearth::engine::NavMeshSurface* surface = nullptr;

  Forest() {
    hearth::engine::EngineConfig config;
    config.log_console = false;
    engine = std::make_unique<hearth::engine::Engine>(
        std::move(config), std::make_unique<hearth::engine::FixedStepClock>(kFrame));
    auto& level = engine->CreateObject("Forest");
    surface = &level.AddComponent<hearth::engine::NavMeshSurface>();
    surface->settings.cellSize = 0.3f;
    surface->settings.cellHeight = 0.2f;
    auto& ground = engine->CreateObject("Ground", &level.transform());
    // The slab is 0.2 thick and centred at -0.1, so its top lies at y = 0. The obstacles are 3
    // high and centred at 1.5, so they stand exactly on it.
    ground.transform().set_position({0, -0.1f, 0});
    ground.AddComponent<hearth::engine::BoxCollider>().set_size({kForestSide, 0.2f, kForestSide});
    // A fixed seed gives the same forest on each run of the same build. Each obstacle takes five
    // draws in a set order (x, z, angle, width, depth); adding or moving a draw changes all the
    // obstacles after it.
    std::mt19937 random(7);
    // Centres stay within 95 of the middle. A box is at most 4 wide, so even its corner, about 2.8
    // out, stays on the ground.
    std::uniform_real_distribution<float> where(-kForestSide / 2 + 5, kForestSide / 2 - 5);
    std::uniform_real_distribution<float> size(0.8f, 4.0f);
    for (int i = 0; i < kObstacles; ++i) {
      auto& tree = engine->CreateObject("Tree", &level.transform());
      tree.transform().set_position({where(random), 1.5f, where(random)});
      tree.transform().set_localEulerAngles({0, size(random) * 40, 0});
      tree.AddComponent<hearth::engine::BoxCollider>().set_size({size(random), 3, size(random)});
    }
    // The settings above must be in place before the bake. Both benchmarks need the mesh, so a
    // failed bake ends the program.
    auto built = surface->BuildNavMesh();
    if (!built) {
      std::fprintf(stderr, "%s\n", built.error().c_str());
      std::exit(1);
    }
  }
  hearth::engine::Navigation& nav() { return engine->navigation(); }

  // Draws random ground positions and keeps the mesh positions found for them; a draw that finds
  // nothing is dropped and replaced, so exactly count points come back. The same seed yields the
  // same points, and the mesh must be built first.
  std::vector<Vector3> Points(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> where(-kForestSide / 2 + 2, kForestSide / 2 - 2);
    std::vector<Vector3> points;
    while (static_cast<int>(points.size()) < count) {
      hearth::engine::NavMeshHit hit;
      if (nav().SamplePosition({where(random), 0, where(random)}, hit, 1, -1)) {
        points.push_back(hit.position);
      }
    }
    return points;
  }
};

// Times both loops once, alternating which runs first so neither always finds the caches warm.
template <class Ours, class Base>
void TimeBoth(int round, Ours& ours, Base& base, std::vector<double>& our_times,
              std::vector<double>& base_times) {
  // Each call adds one time to each vector whichever side goes first, so index i is the same round
  // in both. Over 15 rounds ours leads 8 times and the baseline 7.
  if (round % 2 == 0) {
    our_times.push_back(ours());
    base_times.push_back(base());
  } else {
    base_times.push_back(base());
    our_times.push_back(ours());
  }
}

void BenchPaths(Forest& forest) {
  const std::vector<Vector3> from = forest.Points(kPaths, 11), to = forest.Points(kPaths, 12);
  // The baseline searches the very mesh the surface baked, so both sides see the same polygons.
  const dtNavMesh& mesh = forest.surface->navMeshData()->detour();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(&mesh, kQueryNodes);
  dtQueryFilter filter;
  const float extents[3] = {2, 4, 2};
  // The end polygons are looked up once, outside the timed loop. The baseline time is thus the two
  // path calls alone, whereas CalculatePath is handed nothing but the points.
  std::vector<dtPolyRef> start_refs(kPaths), end_refs(kPaths);
  for (int i = 0; i < kPaths; ++i) {
    // Passing &from[i].x treats the vector as three floats in a row. The nearest position is not
    // asked for, because Points already returned positions on the mesh.
    query->findNearestPoly(&from[i].x, extents, &filter, &start_refs[i], nullptr);
    query->findNearestPoly(&to[i].x, extents, &filter, &end_refs[i], nullptr);
  }
  // Allocated once and reused, so the baseline's timed loop includes no allocation of result
  // buffers. A corner takes three floats.
  std::vector<dtPolyRef> polys(kMaxPolys);
  std::vector<float> straight(kMaxCorners * 3);
  // These add up over all the rounds, so the printed totals cover 3000 paths a side. Close totals
  // suggest that both sides found much the same paths.
  std::size_t corners_ours = 0, corners_base = 0;
  auto ours = [&] {
    // One path object serves all 200 calls of a round and is created before the clock starts.
    hearth::engine::NavMeshPath path;
    const auto start = BenchClock::now();
    for (int i = 0; i < kPaths; ++i) {
      forest.nav().CalculatePath(from[i], to[i], -1, path);
      corners_ours += path.corners.size();
    }
    return Seconds(BenchClock::now() - start);
  };
  auto base = [&] {
    const auto start = BenchClock::now();
    for (int i = 0; i < kPaths; ++i) {
      int count = 0, corners = 0;
      // The polygon count written here is the input length of findStraightPath below, so the two
      // calls must stay in this order.
      query->findPath(start_refs[i], end_refs[i], &from[i].x, &to[i].x, &filter, polys.data(),
                      &count, kMaxPolys);
      query->findStraightPath(&from[i].x, &to[i].x, polys.data(), count, straight.data(), nullptr,
                              nullptr, &corners, kMaxCorners, 0);
      corners_base += static_cast<std::size_t>(corners);
    }
    return Seconds(BenchClock::now() - start);
  };
  std::vector<double> our_times, base_times;
  for (int round = 0; round < kRounds; ++round) {
    TimeBoth(round, ours, base, our_times, base_times);
  }
  std::printf("paths: %d per round, corners ours %zu, Detour %zu\n", kPaths, corners_ours,
              corners_base);
  Report("CalculatePath vs findPath+findStraightPath", our_times, base_times, 1.2);
  dtFreeNavMeshQuery(query);
}

// The baseline crowd, set up as Navigation sets up its own.
struct DetourCrowd {
  dtCrowd* crowd = dtAllocCrowd();
  std::vector<int> agents;
  DetourCrowd(const dtNavMesh& mesh, const std::vector<Vector3>& starts) {
    // Doubles from 64 until there is room for twice the agents: 64, 128, 256, 512 for a need of
    // 400.
    int capacity = 64;
    while (capacity < kAgents * 2) capacity *= 2;
    // init takes a non-const mesh, hence the cast. The crowd keeps using that mesh, so the forest
    // must outlive it.
    crowd->init(capacity, 1.0f, const_cast<dtNavMesh*>(&mesh));
    const struct {
      unsigned char divs, rings, depth;
    } qualities[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // Starts from the crowd's own defaults and replaces only the bias and the sampling pattern of
    // each of the four profiles. The agents below use profile 3: 7 divisions, 3 rings, depth 3.
    for (int i = 0; i < 4; ++i) {
      dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(i);
      params.velBias = 0.5f;
      params.adaptiveDivs = qualities[i].divs;
      params.adaptiveRings = qualities[i].rings;
      params.adaptiveDepth = qualities[i].depth;
      crowd->setObstacleAvoidanceParams(i, &params);
    }
    for (const Vector3& start : starts) {
      // The braces zero the fields not set below, among them the filter type, so the agents use
      // filter 0, the one Target searches with.
      dtCrowdAgentParams p{};
      p.radius = 0.5f;
      p.height = 2;
      p.maxAcceleration = 8;
      p.maxSpeed = 3.5f;
      // For a radius of 0.5 this gives a neighbour range of 6 and, on the next line, a path
      // optimisation range of 15.
      p.collisionQueryRange = p.radius * 12;
      p.pathOptimizationRange = p.radius * 30;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
      p.obstacleAvoidanceType = 3;
      // Comes to about 1.51. The f on 99 keeps the division in floating point.
      p.separationWeight = 0.5f + 2.0f * 50 / 99.0f;
      // Agent ids are stored in the order of the starts, so agents[i] and targets[i] belong
      // together in Target.
      agents.push_back(crowd->addAgent(&start.x, &p));
    }
  }
  ~DetourCrowd() { dtFreeCrowd(crowd); }
  // Snaps each target to its nearest polygon and files a move request. Detour works on the
  // requests during later update calls, so the path search is part of the timed frames. Expects at
  // least kAgents targets.
  void Target(const std::vector<Vector3>& targets) {
    const float extents[3] = {2, 4, 2};
    for (int i = 0; i < kAgents; ++i) {
      dtPolyRef ref = 0;
      float nearest[3];
      crowd->getNavMeshQuery()->findNearestPoly(&targets[i].x, extents, crowd->getFilter(0), &ref,
                                                nearest);
      crowd->requestMoveTarget(agents[i], ref, nearest);
    }
  }
};

void BenchCrowd(Forest& forest) {
  // Agents in a 100 x 100 square in the middle of the forest, sent across it each round.
  const std::vector<Vector3> starts = forest.Points(kAgents, 21);
  std::vector<hearth::engine::NavMeshAgent*> agents;
  // Each walker is placed before its agent component is added, at the same point where the
  // baseline's agent i starts.
  for (const Vector3& start : starts) {
    auto& object = forest.engine->CreateObject("Walker");
    object.transform().set_position(start);
    agents.push_back(&object.AddComponent<hearth::engine::NavMeshAgent>());
  }
  forest.engine->RunFrame();  // the agents join the crowd
  DetourCrowd baseline(forest.surface->navMeshData()->detour(), starts);
  auto& nav = forest.nav();
  std::vector<double> our_times, base_times;
  for (int round = 0; round < kRounds; ++round) {
    // A new seed per round sends everyone somewhere new, so the agents do not all settle at old
    // targets. Picking the points and setting destinations on both sides stay outside the timing.
    // Neither crowd is reset: a round begins where the last one ended.
    const std::vector<Vector3> targets = forest.Points(kAgents, 100 + round);
    for (int i = 0; i < kAgents; ++i) agents[i]->SetDestination(targets[i]);
    baseline.Target(targets);
    auto ours = [&] {
      const auto start = BenchClock::now();
      // Calls the agent update directly, with the same time step as the baseline, so the rest of
      // the engine's frame does not enter the ratio.
      for (int f = 0; f < kFramesPerRound; ++f) nav.UpdateAgents(kFrame);
      return Seconds(BenchClock::now() - start);
    };
    auto base = [&] {
      const auto start = BenchClock::now();
      for (int f = 0; f < kFramesPerRound; ++f) baseline.crowd->update(kFrame, nullptr);
      return Seconds(BenchClock::now() - start);
    };
    TimeBoth(round, ours, base, our_times, base_times);
  }
  int moving = 0;
  // The comparison counts as 0 or 1. A count near zero would mean the last round timed mostly idle
  // agents.
  for (auto* agent : agents) moving += glm::length(agent->velocity()) > 0.1f;
  std::printf("crowd: %d agents, %d frames per round, %d moving at the end\n", kAgents,
              kFramesPerRound, moving);
  Report("200 agents: frame tick vs dtCrowd::update", our_times, base_times, 1.3);
  // For the curious: a whole engine frame with the agents (not a target).
  const auto start = BenchClock::now();
  // Divided by the frame count below, so this figure is per frame, unlike the crowd line above,
  // which is per round of 20 frames.
  for (int f = 0; f < kFramesPerRound; ++f) forest.engine->RunFrame();
  std::printf("whole engine frame with 200 agents: %.3f ms\n",
              Seconds(BenchClock::now() - start) * 1e3 / kFramesPerRound);
}

}  // namespace

int main() {
  // Started before the Forest is built, so the printed time also covers creating the engine and
  // the obstacles.
  const auto start = BenchClock::now();
  Forest forest;
  std::printf("forest: %.0f x %.0f units, %d obstacles, %d polygons, baked in %.0f ms\n",
              kForestSide, kForestSide, kObstacles, forest.surface->navMeshData()->polygonCount(),
              Seconds(BenchClock::now() - start) * 1e3);
  // Paths come first: the walkers are created in BenchCrowd, so no agents exist while the paths
  // are timed.
  BenchPaths(forest);
  BenchCrowd(forest);
  return 0;
}
