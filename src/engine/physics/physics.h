#pragma once
// The engine's collision world (engine.physics()): Bullet's collision library with a dynamic AABB
// tree, no dynamics. It keeps every enabled collider of an active object in the world, moves it
// with its transform once per physics step (changed transforms only), delivers trigger enter and
// exit, and answers ray tests. The 32x32 layer matrix says which layers' colliders meet.
//
// Trigger pairs: two colliders on different objects, at least one a trigger, on layers that
// collide, whose shapes overlap. Each physics step (after FixedUpdate, before routines waiting
// for the physics step) compares the touching pairs with the last step's and calls, exits first,
// then enters, each list in the colliders' creation order: OnTriggerExit / OnTriggerEnter(other)
// on the enabled behaviours of the lower-numbered collider's object, then of the other's.
// A collider that is disabled, moved to a layer that does not collide, or whose object is
// deactivated ends its pairs at the next step, with the usual exits. A destroyed collider ends
// its pairs when the engine destroys it (at the end of the frame for Destroy, at once for an
// immediate destroy): the other sides hear OnTriggerExit then, while it still exists, so no exit
// names a collider that is gone. Shutting down delivers no exits.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/error.h"
#include "engine/physics/collider.h"
#include "engine/types.h"

namespace hearth::engine {

class Engine;
class Object;

// A bad layer number and the like, from code (scripts get it as an error).
class PhysicsError : public Error {
 public:
  using Error::Error;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
};

// Whether a query hits triggers: as queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  struct RayQuery;  // one ray test's settings, in Bullet's terms (physics.cpp)
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Ray tests start at `origin` and run along `direction` (normalised; a zero direction hits
  // nothing) for at most `maxDistance`, against colliders on the layers of `layerMask`. A ray
  // that starts inside a shape does not hit that shape. Triggers are hit unless the query says
  // otherwise or queriesHitTriggers is off.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               int layerMask = kAllLayers,
               QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
  // Every collider on the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
      int layerMask = kAllLayers,
      QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

  // Layers 0 to 31; anything else throws PhysicsError. Takes effect at the next step.
  // Told of each pair that begins or stops touching in a step, before its behaviours are (run
  // reports and tools; at most one observer). Not told of exits caused by a destroy.
  using TriggerObserver = std::function<void(Collider& a, Collider& b, bool enter)>;
  void set_trigger_observer(TriggerObserver observer) { trigger_observer_ = std::move(observer); }

  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  bool queriesHitTriggers() const { return queries_hit_triggers_; }
  void set_queriesHitTriggers(bool hit) { queries_hit_triggers_ = hit; }
  // On (the default), a query first brings moved colliders up to date; off, queries see the
  // placements of the last step or SyncTransforms.
  bool autoSyncTransforms() const { return auto_sync_transforms_; }
  void set_autoSyncTransforms(bool sync) { auto_sync_transforms_ = sync; }
  void SyncTransforms();

  // The engine's side -------------------------------------------------------------------
  // One physics step: bring colliders up to date, run the collision pass, deliver enter/exit.
  void Step();
  // Called before the engine destroys `object` (a collider, or a scene object with its
  // subtree): ends the pairs of the colliders going, telling the sides that stay.
  void ReleaseDestroyed(Object& object);
  // Pairs touching as of the last step.
  std::size_t touching_pair_count() const;
  std::size_t collider_count() const;

 private:
  friend class Collider;
  struct World;
  std::optional<RayQuery> PrepareRay(Vector3 origin, Vector3 direction, float max_distance,
                                     QueryTriggerInteraction query);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void MarkChanged(Collider& collider);
  void AutoSync();

  Engine& engine_;
  std::unique_ptr<World> world_;
  TriggerObserver trigger_observer_;
  bool queries_hit_triggers_ = true;
  bool auto_sync_transforms_ = true;
};

}  // namespace hearth::engine
