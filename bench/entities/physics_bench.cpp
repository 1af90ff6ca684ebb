// The engine's physics against Bullet used directly, on the same world: 10,000 moving trigger
// boxes (about one and a half neighbours each). One step: ours moves the transforms and runs
// Physics::Step (sync, collision pass, enter/exit bookkeeping); the baseline moves the Bullet
// objects with setWorldTransform, runs performDiscreteCollisionDetection and reads the
// overlapping pairs. Then 1,000 ray tests through Physics::Raycast against rayTest with Bullet's
// closest-hit callback. Rounds alternate; each line gives the median of the per-round ratios.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/engine.h"

namespace {

using hearth::engine::Vector3;
using BenchClock = std::chrono::steady_clock;

constexpr int kColliders = 10000;
// Unit boxes overlap when their centres lie within 1 on every axis, a volume of 2^3 = 8, so a box
// meets about 10,000 * 8 / 37.6^3 = 1.5 others.
constexpr float kSide = 37.6f;  // 10,000 unit boxes here meet ~1.5 others each
constexpr float kSpeed = 0.05f;
constexpr int kStepsPerRound = 20;
constexpr int kRays = 1000;
constexpr int kRounds = 15;
// Longer than the cube's diagonal (37.6 * 1.73 = 65), so a ray that starts inside runs past the
// far side.
constexpr float kRayLength = 100;

struct Mover {
  Vector3 position;
  Vector3 velocity;
  // The position is not clamped, only the velocity turns: a box at 37.58 moving by 0.05 stops at
  // 37.63, flips, and is back at 37.58 on the next step.
  void Advance() {
    position += velocity;
    for (int axis = 0; axis < 3; ++axis) {
      if (position[axis] < 0 || position[axis] > kSide) velocity[axis] = -velocity[axis];
    }
  }
};

// Bullet alone, as a game would use it without the engine.
struct BulletWorld {
  // Declaration order matters: the world is built from pointers to the three members above it, and
  // they must outlive it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  // Bullet takes half extents, so this is a 1 x 1 x 1 box; all the objects share it.
  btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::size_t pairs_seen = 0;

  explicit BulletWorld(const std::vector<Mover>& movers) {
    for (const Mover& m : movers) {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(&shape);
      // Bullet's counterpart of a trigger: overlaps are still found, but no contact response is
      // wanted.
      object->setCollisionFlags(object->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
      object->getWorldTransform().setOrigin(btVector3(m.position.x, m.position.y, m.position.z));
      world.addCollisionObject(object.get());
      objects.push_back(std::move(object));
    }
  }
  // The world holds plain pointers to the objects, and the vector, declared after it, is destroyed
  // first. Without this removal the world's destructor would reach freed objects.
  ~BulletWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  // Movers and objects are matched by index, so the movers must come in the order given to the
  // constructor.
  void Step(const std::vector<Mover>& movers) {
    for (std::size_t i = 0; i < movers.size(); ++i) {
      btTransform t;
      t.setIdentity();
      t.setOrigin(btVector3(movers[i].position.x, movers[i].position.y, movers[i].position.z));
      objects[i]->setWorldTransform(t);
    }
    world.performDiscreteCollisionDetection();
    // Walking the pairs makes the baseline pay for reading its result too. These are broadphase
    // pairs, overlaps of bounding boxes, and the count adds up over all steps instead of
    // describing the current one.
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      if (pairs[i].m_pProxy0->m_clientObject != nullptr) ++pairs_seen;
    }
  }
};

struct Ray {
  Vector3 origin;
  Vector3 direction;
};

double Seconds(BenchClock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Takes a copy, so the caller's order, which pairs the rounds, survives the sort. The input must
// not be empty; with 15 rounds the result is element 7.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Both vectors hold one time per round, in the same order. The ratio printed is the median of the
// per-round ratios, so it can differ from the quotient of the two median times beside it.
void PrintLine(const char* what, const std::vector<double>& ours, const std::vector<double>& base,
               double target) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / base[i]);
  const double r = Median(ratios);
  const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf("%-46s %8.3f ms vs %8.3f ms  ratio %.3f (%.2f-%.2f)  target <= %.2f: %s\n", what,
              Median(ours) * 1e3, Median(base) * 1e3, r, *lo, *hi, target,
              r <= target ? "met" : "NOT met");
}

}  // namespace

int main() {
  // The fixed seed gives the same boxes and rays on each run of the same build.
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> place(0, kSide);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::vector<Mover> movers(kColliders);
  for (Mover& m : movers) {
    m.position = {place(random), place(random), place(random)};
    m.velocity = glm::normalize(Vector3(unit(random), unit(random), unit(random))) * kSpeed;
  }

  hearth::engine::EngineConfig config;
  config.log_console = false;
  hearth::engine::Engine engine(config, std::make_unique<hearth::engine::FixedStepClock>(0.02));
  std::vector<hearth::engine::Transform*> transforms;
  for (const Mover& m : movers) {
    hearth::engine::SceneObject& o = engine.CreateObject("Box");
    o.transform().set_position(m.position);
    o.AddComponent<hearth::engine::BoxCollider>().set_isTrigger(true);
    transforms.push_back(&o.transform());
  }
  hearth::engine::Physics& physics = engine.physics();
  BulletWorld bullet(movers);
  // One untimed step on each side keeps the first discovery of all the initial pairs out of the
  // measured rounds.
  physics.Step();
  bullet.Step(movers);

  std::vector<double> ours_step;
  std::vector<double> base_step;
  std::vector<double> ours_rays;
  std::vector<double> base_rays;
  std::size_t hits = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Both sides step the same motion: the movers advance once per step, shared.
    std::vector<Mover> start = movers;
    auto t0 = BenchClock::now();
    for (int s = 0; s < kStepsPerRound; ++s) {
      for (int i = 0; i < kColliders; ++i) {
        movers[static_cast<std::size_t>(i)].Advance();
        transforms[static_cast<std::size_t>(i)]->set_position(
            movers[static_cast<std::size_t>(i)].position);
      }
      physics.Step();
    }
    auto t1 = BenchClock::now();
    // The baseline repeats the round from the saved start, with the copy made outside the timing.
    // Both worlds end at the same positions, so the rays below and the next round meet the same
    // scene.
    std::vector<Mover> replay = start;
    auto t2 = BenchClock::now();
    for (int s = 0; s < kStepsPerRound; ++s) {
      for (Mover& m : replay) m.Advance();
      bullet.Step(replay);
    }
    auto t3 = BenchClock::now();
    ours_step.push_back(Seconds(t1 - t0));
    base_step.push_back(Seconds(t3 - t2));

    // Rays are drawn before the clock starts, and both sides test the same ones.
    std::vector<Ray> rays(kRays);
    for (Ray& r : rays) {
      r.origin = {place(random), place(random), place(random)};
      r.direction = glm::normalize(Vector3(unit(random), unit(random), unit(random)));
    }
    auto r0 = BenchClock::now();
    for (const Ray& r : rays) {
      hearth::engine::RaycastHit hit;
      if (physics.Raycast(r.origin, r.direction, hit, kRayLength)) ++hits;
    }
    auto r1 = BenchClock::now();
    for (const Ray& r : rays) {
      const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
      // Bullet wants end points where Raycast takes a direction and a length, so the conversion is
      // counted in the baseline's time.
      const Vector3 end = r.origin + r.direction * kRayLength;
      const btVector3 to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback callback(from, to);
      bullet.world.rayTest(from, to, callback);
      if (callback.hasHit()) ++hits;
    }
    auto r2 = BenchClock::now();
    ours_rays.push_back(Seconds(r1 - r0));
    base_rays.push_back(Seconds(r2 - r1));
  }
  std::printf("Physics vs Bullet on the same world, %d colliders, median of %d rounds (spread)\n",
              kColliders, kRounds);
  // The three counts cover different spans: touching pairs are the state after the last step, ray
  // hits sum both sides over all rounds, and the baseline's pairs include its untimed first step.
  std::printf("touching pairs now: %zu; ray hits: %zu; pairs read by the baseline: %zu\n",
              physics.touching_pair_count(), hits, bullet.pairs_seen);
  // The times are per round, so one step is a twentieth of the printed figure.
  PrintLine("physics step, 10,000 moving triggers (20 steps)", ours_step, base_step, 1.3);
  PrintLine("1,000 ray tests against 10,000 colliders", ours_rays, base_rays, 1.2);
  return 0;
}
