/*
 * Mirrors the engine's colliders into a Bullet collision world, turns overlaps into trigger events
 * and answers ray queries. A collider has one body from Add to Remove, and Sync uses change flags
 * and transform stamps to decide which bodies enter, leave or move. Step syncs, lets Bullet test
 * the pairs that moved, compares the touching pairs with those of the last step, and delivers
 * exits before enters. Ray queries sync first when automatic syncing is on and something changed.
 * Event handlers may destroy colliders, so events carry handles, and the pair list is brought up
 * to date before a handler runs.
 */
#include "engine/physics/physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/engine.h"

namespace hearth::engine {

// The collision world's record of one collider. The pointers stay valid while the collider
// lives: its destructor removes the body, and with it every pair that names it.
struct Collider::Body {
  Collider* collider = nullptr;
  SceneObject* owner = nullptr;
  std::uint32_t serial = 0;        // creation order, for the order of events
  // Lets Remove find the slot without a search; it must be updated whenever a body moves within
  // the vector.
  std::size_t index = 0;           // in World::bodies
  std::uint64_t synced_stamp = 0;  // Transform::CurrentStamp() when last placed
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  // The meaning depends on the kind: half extents for a box, the radius in x for a sphere, and
  // radius, cylinder length and axis number for a capsule.
  Vector3 dimensions{-1};  // what the shape was built from, to see when it must change
  int layer = 0;           // as filtered into the broadphase
  bool trigger = false;
  bool in_world = false;
  bool changed = true;  // a field changed since the last sync
  bool awake = false;   // moved since the last step: Bullet tests its pairs again
  // Must equal the number of entries in World::touching that name this body; removal skips the
  // search through that list when it is 0.
  int touching = 0;     // pairs it is in as of the last step
};

namespace {
using PhysicsBody = Collider::Body;

// Bullet's default margin is 0.04; a box smaller than that would turn inside out.
constexpr float kPhysicsBoxMargin = 0.04f;
constexpr float kPhysicsBoxMarginShare = 0.1f;
// Past the world's bounds a ray meets nothing; an infinite ray stops a little beyond them.
constexpr float kPhysicsRayReachSlack = 1;

PhysicsBody* PhysicsBodyOf(const btCollisionObject* object) {
  return static_cast<PhysicsBody*>(object->getUserPointer());
}

btVector3 PhysicsToBullet(Vector3 v) {
  return {v.x, v.y, v.z};
}

Vector3 PhysicsFromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

// Infinite and NaN sizes become 0 and negative ones positive, so a mirrored or broken scale gives
// Bullet no negative or NaN factor.
float PhysicsFiniteAbs(float value) {
  return std::isfinite(value) ? std::abs(value) : 0.0f;
}

Vector3 PhysicsFiniteAbs(Vector3 v) {
  return {PhysicsFiniteAbs(v.x), PhysicsFiniteAbs(v.y), PhysicsFiniteAbs(v.z)};
}

// A pair key: the lower serial in the high half, so sorted keys are in creation order.
std::uint64_t PhysicsPairKey(const PhysicsBody& a, const PhysicsBody& b) {
  // Serials 7 and 3 give 3 in the high half and 7 in the low one, whichever body comes first.
  const std::uint32_t lo = std::min(a.serial, b.serial);
  const std::uint32_t hi = std::max(a.serial, b.serial);
  return (std::uint64_t{lo} << 32) | hi;
}

}  // namespace

// Named, not anonymous: Physics::World holds these.
namespace physics_internal {
using PhysicsBody = Collider::Body;
constexpr int kPhysicsLayerCount = 32;

// Which layer pairs meet, as one bit row per layer.
class LayerMatrix {
 public:
  // All bits set: at the start every layer meets every layer.
  LayerMatrix() { rows_.fill(~std::uint32_t{0}); }
  bool Collides(int a, int b) const {
    // Both layers must be within 0..31, for the row index and for the shift. Insert clamps the
    // layers of bodies, and the public functions check theirs.
    return ((rows_[static_cast<std::size_t>(a)] >> b) & 1U) != 0;
  }
  void Set(int a, int b, bool collide) {
    // Writes both rows, so that the answer does not depend on the order in which Bullet names the
    // two bodies.
    SetBit(a, b, collide);
    SetBit(b, a, collide);
  }

 private:
  void SetBit(int row, int bit, bool on) {
    auto& r = rows_[static_cast<std::size_t>(row)];
    r = on ? (r | (1U << bit)) : (r & ~(1U << bit));
  }
  std::array<std::uint32_t, kPhysicsLayerCount> rows_{};
};

// Only pairs that can raise trigger events reach the narrow phase.
class PhysicsPairFilter final : public btOverlapFilterCallback {
 public:
  explicit PhysicsPairFilter(const LayerMatrix& matrix) : matrix_(matrix) {}
  // Pairs without a trigger and pairs on the same scene object are refused. The layer and trigger
  // read here are those recorded by Insert, not the live ones, so a change takes effect once Sync
  // inserts the body again.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsBody* a = PhysicsBodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsBody* b = PhysicsBodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return (a->trigger || b->trigger) && a->owner != b->owner &&
           matrix_.Collides(a->layer, b->layer);
  }

 private:
  const LayerMatrix& matrix_;
};
}  // namespace physics_internal

namespace {
using physics_internal::kPhysicsLayerCount;

// Collects ray hits on the colliders a query accepts: the closest only, or all of them.
class PhysicsRayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  PhysicsRayCallback(int layer_mask, bool hit_triggers, bool all)
      : layer_mask_(static_cast<std::uint32_t>(layer_mask)),
        hit_triggers_(hit_triggers),
        all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* body =
        PhysicsBodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    const Collider& c = *body->collider;
    // Live values: a layer, trigger or activity change counts at once for queries.
    const int layer = body->owner->layer();
    // The range is tested first, because a shift by a number outside 0..31 is undefined.
    if (layer < 0 || layer >= kPhysicsLayerCount || ((layer_mask_ >> layer) & 1U) == 0)
      return false;
    if (c.isTrigger() && !hit_triggers_) return false;
    return c.is_active_and_enabled();
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normal_in_world_space) override {
    btVector3 normal = result.m_hitNormalLocal;
    // Bullet may hand over the normal in the object's own space; the rotation part of its
    // transform brings it into world space.
    if (!normal_in_world_space) {
      normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
    }
    const Hit hit{PhysicsBodyOf(result.m_collisionObject), result.m_hitFraction, normal};
    if (all_) {
      hits.push_back(hit);
      // Leaves the closest fraction as it was, so Bullet does not shorten the ray and goes on to
      // report farther hits too.
      return m_closestHitFraction;
    }
    // Lowering the fraction makes Bullet pass over anything farther, so the single hit kept here
    // ends up being the closest.
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hits.assign(1, hit);
    return result.m_hitFraction;
  }

  struct Hit {
    PhysicsBody* body;
    btScalar fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;

 private:
  std::uint32_t layer_mask_;
  bool hit_triggers_;
  bool all_;
};

// One end of a pair, told about the other.
struct PhysicsTriggerEvent {
  Handle<Collider> receiver;
  Handle<Collider> other;
  bool enter;
};

// Calls the active behaviours on the receiver's object. They are gathered as handles first,
// because a handler may add or destroy components and so upset a walk over the live list.
void PhysicsDeliverTriggerEvent(Engine& engine, const PhysicsTriggerEvent& event) {
  Collider* receiver = event.receiver.Get();
  if (receiver == nullptr || event.other.IsNull()) return;
  std::vector<Handle<Behaviour>> behaviours;
  for (const auto& c : receiver->scene_object().components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && b->is_active_and_enabled()) {
      behaviours.emplace_back(b);
    }
  }
  for (const auto& handle : behaviours) {
    // Looked up again before each call, since an earlier handler may have destroyed the behaviour
    // or the other collider, or switched the behaviour off.
    Behaviour* b = handle.Get();
    Collider* other = event.other.Get();
    if (b == nullptr || other == nullptr || !b->is_active_and_enabled()) continue;
    try {
      if (event.enter) {
        b->OnTriggerEnter(*other);
      } else {
        b->OnTriggerExit(*other);
      }
    } catch (const std::exception& e) {
      engine.log().Exception(e.what());
    }
  }
}
}  // namespace

struct Physics::World {
  using LayerMatrix = physics_internal::LayerMatrix;
  using PhysicsPairFilter = physics_internal::PhysicsPairFilter;
  struct Pair {
    std::uint64_t key;
    PhysicsBody* a;  // the lower serial
    PhysicsBody* b;
  };

  World() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Unmoved bodies sleep: Bullet then neither recomputes their bounds nor re-tests a pair of
    // two of them, whose contacts cannot have changed.
    world.setForceUpdateAllAabbs(false);
  }
  // `bodies` is declared after `world` and so is destroyed before it. Taking the objects out here
  // keeps Bullet from touching freed ones during its own teardown.
  ~World() {
    for (const auto& body : bodies) {
      if (body->in_world) world.removeCollisionObject(&body->object);
    }
  }

  void Sync(bool update_bounds);
  bool Place(PhysicsBody& body);
  void Insert(PhysicsBody& body);
  void Extract(PhysicsBody& body);
  void Wake(PhysicsBody& body);
  void SleepAll();
  std::vector<Pair> TouchingPairs();
  void DropPairsOf(PhysicsBody& body);
  float RayReach(const btVector3& origin);

  // The order of these members matters: each Bullet part is built from those above it, the filter
  // refers to the matrix, and destruction runs the other way.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  LayerMatrix matrix;
  PhysicsPairFilter filter{matrix};
  btCollisionWorld world;
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  // Bodies woken since the last step, each at most once because Wake tests the flag. Remove must
  // take a body out before freeing it.
  std::vector<PhysicsBody*> awake;
  std::vector<Pair> touching;  // as of the last step, by key
  std::uint32_t next_serial = 1;
  std::uint64_t synced_stamp = 0;  // the transform stamp of the last full sync
  bool changed = false;            // a collider changed since the last sync
  bool refilter = false;           // the layer matrix changed
};

// Placement: world pose and the shape's size from the transform. True when the shape changed.
bool Physics::World::Place(PhysicsBody& body) {
  const Collider& c = *body.collider;
  const Transform& t = c.transform();
  const Vector3 position = t.position();
  const Quaternion rotation = t.rotation();
  const Vector3 scale = PhysicsFiniteAbs(t.lossyScale());
  // Uses the signed scale, so a mirrored object has its centre mirrored too, while the sizes below
  // use the absolute one.
  const Vector3 center = position + rotation * (c.center() * t.lossyScale());

  Vector3 dimensions{0};
  switch (c.kind()) {
    case Collider::Kind::Box:
      // Half extents: a size of 2 under a scale of 3 gives 2 * 3 * 0.5 = 3.
      dimensions = PhysicsFiniteAbs(static_cast<const BoxCollider&>(c).size()) * scale * 0.5f;
      break;
    case Collider::Kind::Sphere: {
      const float radius = PhysicsFiniteAbs(static_cast<const SphereCollider&>(c).radius());
      dimensions = Vector3(radius * std::max({scale.x, scale.y, scale.z}), 0, 0);
      break;
    }
    case Collider::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      const int axis = capsule.direction();
      // The larger scale of the two axes across the capsule: for direction 1 these are axes 2 and
      // 0.
      const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float radius = PhysicsFiniteAbs(capsule.radius()) * across;
      // The height is raised to at least two radii. Radius 0.5 and height 2 leave a cylinder of
      // length 1; height 0.5 is raised to 1 and leaves length 0, a plain ball.
      const float height = std::max(PhysicsFiniteAbs(capsule.height()) * scale[axis], 2 * radius);
      // The axis is stored with the sizes, so that changing only the direction also counts as a
      // new shape.
      dimensions = Vector3(radius, height - 2 * radius, static_cast<float>(axis));
      break;
    }
  }

  btTransform pose;
  pose.setOrigin(PhysicsToBullet(center));
  pose.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
  body.object.setWorldTransform(pose);

  // The pose is already set by now; the shape is rebuilt only when the body has none or its scaled
  // sizes differ. Moving or turning a collider therefore costs no allocation.
  if (body.shape && dimensions == body.dimensions) return false;
  std::unique_ptr<btCollisionShape> shape;
  switch (c.kind()) {
    case Collider::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(PhysicsToBullet(dimensions));
      const float smallest = std::min({dimensions.x, dimensions.y, dimensions.z});
      // The margin is a tenth of the smallest half extent, up to the default: 0.1 gives 0.01, and
      // from 0.4 upwards it stays at 0.04.
      box->setMargin(std::min(kPhysicsBoxMargin, smallest * kPhysicsBoxMarginShare));
      shape = std::move(box);
      break;
    }
    case Collider::Kind::Sphere:
      shape = std::make_unique<btSphereShape>(dimensions.x);
      break;
    case Collider::Kind::Capsule:
      if (dimensions.z == 0) {
        shape = std::make_unique<btCapsuleShapeX>(dimensions.x, dimensions.y);
      } else if (dimensions.z == 2) {
        shape = std::make_unique<btCapsuleShapeZ>(dimensions.x, dimensions.y);
      } else {
        shape = std::make_unique<btCapsuleShape>(dimensions.x, dimensions.y);
      }
      break;
  }
  body.object.setCollisionShape(shape.get());
  body.shape = std::move(shape);  // the old one goes after Bullet lets go of it
  body.dimensions = dimensions;
  return true;
}

// Place must have run first, because Bullet computes the bounds from the shape and pose. Layer and
// trigger are recorded before the object is added, since adding it can already form pairs and ask
// the filter.
void Physics::World::Insert(PhysicsBody& body) {
  body.layer = std::clamp(body.owner->layer(), 0, kPhysicsLayerCount - 1);
  body.trigger = body.collider->isTrigger();
  world.addCollisionObject(&body.object);
  body.in_world = true;
  Wake(body);
}

// Bullet drops the object's pairs and contacts with it, but `touching` is left alone. If the body
// is still out at the next step, the missing pair becomes an exit event; if it was put back and
// still touches, nothing is reported.
void Physics::World::Extract(PhysicsBody& body) {
  world.removeCollisionObject(&body.object);
  body.in_world = false;
}

void Physics::World::Wake(PhysicsBody& body) {
  if (body.awake) return;
  body.awake = true;
  body.object.forceActivationState(ACTIVE_TAG);
  awake.push_back(&body);
}

// Must follow collision detection: a body put to sleep before it would not have its move tested
// against other sleeping bodies.
void Physics::World::SleepAll() {
  for (PhysicsBody* body : awake) {
    body->awake = false;
    body->object.forceActivationState(ISLAND_SLEEPING);
  }
  awake.clear();
}

// Brings every body in line with its collider: in or out of the world, placed, filtered.
// `update_bounds`: a query needs the broadphase bounds now; a step lets Bullet do it.
void Physics::World::Sync(bool update_bounds) {
  const std::uint64_t now = Transform::CurrentStamp();
  const bool refilter_all = refilter;
  refilter = false;
  changed = false;
  for (const auto& owned : bodies) {
    PhysicsBody& body = *owned;
    const Collider& c = *body.collider;
    bool active = c.enabled() && !c.destroy_pending();
    std::uint64_t newest = 0;
    // Climbs to the root, because an inactive or dying ancestor switches the collider off and a
    // moved ancestor moves it. `newest` ends up as the latest change along that chain.
    for (const Transform* t = &c.transform(); t != nullptr && active; t = t->parent()) {
      const SceneObject& o = t->scene_object();
      active = o.activeSelf() && !o.destroy_pending();
      newest = std::max(newest, t->changed_stamp());
    }
    if (!active) {
      if (body.in_world) Extract(body);
      // The changed flag and stamp stay as they are; a body that comes back is not in the world
      // and is placed afresh in any case.
      continue;
    }
    const bool moved = body.changed || newest > body.synced_stamp;
    body.changed = false;
    body.synced_stamp = now;
    if (!body.in_world) {
      Place(body);
      Insert(body);
      continue;
    }
    // The broadphase filters pairs when they form; a new filter outcome needs a fresh entry.
    if (refilter_all || c.isTrigger() != body.trigger ||
        std::clamp(body.owner->layer(), 0, kPhysicsLayerCount - 1) != body.layer) {
      // The old entry goes first and the body is placed before it returns, so the new entry gets
      // the current bounds as well as the new filter values.
      Extract(body);
      Place(body);
      Insert(body);
      continue;
    }
    if (!moved) continue;
    Place(body);
    if (update_bounds) world.updateSingleAabb(&body.object);
    // Also needed when a query caused the sync: the stamp is now up to date, so the next step
    // would not see the move and relies on the body still being awake.
    Wake(body);
  }
  synced_stamp = now;
}

// Lists the pairs in contact now, sorted by key and without repeats, as the merge in Step needs.
// Sleeping pairs keep their manifolds and so still appear.
std::vector<Physics::World::Pair> Physics::World::TouchingPairs() {
  std::vector<Pair> pairs;
  const int count = dispatcher.getNumManifolds();
  pairs.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int contacts = m->getNumContacts();
    bool touching = false;
    for (int p = 0; p < contacts && !touching; ++p) {
      // Bullet also keeps contact points for shapes that are merely close; only a distance of 0 or
      // less counts as touching.
      touching = m->getContactPoint(p).getDistance() <= 0;
    }
    if (!touching) continue;
    PhysicsBody* a = PhysicsBodyOf(m->getBody0());
    PhysicsBody* b = PhysicsBodyOf(m->getBody1());
    // Restores the rule that `a` has the lower serial, since Bullet may name the bodies in either
    // order.
    if (a->serial > b->serial) std::swap(a, b);
    pairs.push_back({PhysicsPairKey(*a, *b), a, b});
  }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  // Two manifolds for one pair would be one pair.
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const Pair& x, const Pair& y) { return x.key == y.key; }),
              pairs.end());
  return pairs;
}

// Forgets the body's pairs without raising events. Both ends are counted down, so the partner's
// count stays right.
void Physics::World::DropPairsOf(PhysicsBody& body) {
  if (body.touching == 0) return;
  std::erase_if(touching, [&body](const Pair& p) {
    if (p.a != &body && p.b != &body) return false;
    --p.a->touching;
    --p.b->touching;
    return true;
  });
}

// Distance from the origin to the farthest corner of the broadphase bounds, plus the slack. With x
// bounds of -10 and 10 and an origin at 4, the x part is taken from -10, which is 14 away.
float Physics::World::RayReach(const btVector3& origin) {
  btVector3 lo;
  btVector3 hi;
  broadphase.getBroadphaseAabb(lo, hi);
  btVector3 farthest;
  for (int axis = 0; axis < 3; ++axis) {
    farthest[axis] =
        std::abs(origin[axis] - lo[axis]) > std::abs(origin[axis] - hi[axis]) ? lo[axis] : hi[axis];
  }
  return (farthest - origin).length() + kPhysicsRayReachSlack;
}

// Physics ---------------------------------------------------------------------------------

Physics::Physics(Engine& engine) : engine_(engine), world_(std::make_unique<World>()) {}

Physics::~Physics() = default;

// Runs inside the collider's constructor, so it only records the pointer and owner. The shape is
// built by the first sync that finds the collider active.
void Physics::Add(Collider& collider) {
  auto body = std::make_unique<PhysicsBody>();
  body->collider = &collider;
  body->owner = &collider.scene_object();
  body->serial = world_->next_serial++;
  body->index = world_->bodies.size();
  body->object.setUserPointer(body.get());
  // Bullet objects start out active; this one counts as asleep, matching `awake`, until Insert
  // wakes it.
  body->object.forceActivationState(ISLAND_SLEEPING);
  collider.body_ = body.get();
  world_->bodies.push_back(std::move(body));
  world_->changed = true;
}

// Every list that holds the raw pointer is cleared before the body is freed: the touching pairs,
// Bullet's world and the awake list.
void Physics::Remove(Collider& collider) {
  PhysicsBody* body = collider.body_;
  if (body == nullptr) return;
  World& w = *world_;
  w.DropPairsOf(*body);
  if (body->in_world) w.Extract(*body);
  if (body->awake) std::erase(w.awake, body);
  const std::size_t index = body->index;
  // The last body fills the gap: removing index 1 of 4 moves index 3 there, and the assignment
  // frees the old body. When the body is itself the last, popping it is enough. The bodies stay at
  // their addresses, so other pointers to them hold.
  if (index + 1 != w.bodies.size()) {
    w.bodies[index] = std::move(w.bodies.back());
    w.bodies[index]->index = index;
  }
  w.bodies.pop_back();
  collider.body_ = nullptr;
}

void Physics::MarkChanged(Collider& collider) {
  if (collider.body_ != nullptr) collider.body_->changed = true;
  // AutoSync looks at this flag, since a changed field need not move any transform stamp.
  world_->changed = true;
}

void Physics::SyncTransforms() {
  world_->Sync(true);
}

void Physics::AutoSync() {
  // The full walk over the bodies is skipped unless a collider, the layer matrix or some transform
  // changed since the last sync.
  if (auto_sync_transforms_ &&
      (world_->changed || world_->refilter || Transform::CurrentStamp() != world_->synced_stamp)) {
    world_->Sync(true);
  }
}

// One physics step. Its order is fixed: sync, detect, sleep, compare, store the new pairs, and
// only then call code outside this class.
void Physics::Step() {
  World& w = *world_;
  w.Sync(false);
  w.world.performDiscreteCollisionDetection();
  w.SleepAll();

  std::vector<World::Pair> now = w.TouchingPairs();
  std::vector<PhysicsTriggerEvent> exits;
  std::vector<PhysicsTriggerEvent> enters;
  auto add_events = [](std::vector<PhysicsTriggerEvent>& out, const World::Pair& p, bool enter) {
    const Handle<Collider> a(p.a->collider);
    const Handle<Collider> b(p.b->collider);
    // Two events per pair, one for each receiver, always side by side; the observer loop below
    // relies on that when it advances by two.
    out.push_back({a, b, enter});
    out.push_back({b, a, enter});
  };
  // Both lists are sorted by key: one merge finds what ended and what began.
  auto old_it = w.touching.begin();
  auto new_it = now.begin();
  while (old_it != w.touching.end() || new_it != now.end()) {
    // With old keys 3 and 5 and new keys 5 and 8, pair 3 ends, pair 5 goes on without an event and
    // pair 8 begins.
    if (new_it == now.end() || (old_it != w.touching.end() && old_it->key < new_it->key)) {
      --old_it->a->touching;
      --old_it->b->touching;
      add_events(exits, *old_it++, false);
    } else if (old_it == w.touching.end() || new_it->key < old_it->key) {
      ++new_it->a->touching;
      ++new_it->b->touching;
      add_events(enters, *new_it++, true);
    } else {
      ++old_it;
      ++new_it;
    }
  }
  // Done before the observer and the handlers run, so that one which destroys a collider works on
  // the current pairs and matching counts.
  w.touching.swap(now);
  if (trigger_observer_) {
    // The events come in twos, one per end of a pair: the observer hears each pair once.
    for (const auto* list : {&exits, &enters}) {
      for (std::size_t i = 0; i < list->size(); i += 2) {
        Collider* a = (*list)[i].receiver.Get();
        Collider* b = (*list)[i].other.Get();
        if (a != nullptr && b != nullptr) trigger_observer_(*a, *b, (*list)[i].enter);
      }
    }
  }
  for (const PhysicsTriggerEvent& e : exits) PhysicsDeliverTriggerEvent(engine_, e);
  for (const PhysicsTriggerEvent& e : enters) PhysicsDeliverTriggerEvent(engine_, e);
}

// Tells the surviving partners of a collider, or of a whole object subtree, that contact has
// ended. It needs the bodies still in place, since Remove drops pairs without a word.
void Physics::ReleaseDestroyed(Object& object) {
  World& w = *world_;
  if (w.touching.empty()) return;
  std::vector<PhysicsBody*> going;
  // Only bodies that touch something matter; a subtree without any leaves the pair list unread.
  auto collect = [&going](const SceneObject& o) {
    for (const auto& c : o.components()) {
      if (auto* collider = dynamic_cast<Collider*>(c.get());
          collider != nullptr && collider->body_ != nullptr && collider->body_->touching > 0) {
        going.push_back(collider->body_);
      }
    }
  };
  if (auto* collider = dynamic_cast<Collider*>(&object); collider != nullptr) {
    if (collider->body_ != nullptr && collider->body_->touching > 0)
      going.push_back(collider->body_);
  } else if (auto* root = dynamic_cast<SceneObject*>(&object); root != nullptr) {
    auto walk = [&](auto& self, const SceneObject& o) -> void {
      collect(o);
      for (const Transform* child : o.transform().children()) self(self, child->scene_object());
    };
    walk(walk, *root);
  }
  if (going.empty()) return;
  auto is_going = [&going](const PhysicsBody* b) {
    return std::find(going.begin(), going.end(), b) != going.end();
  };
  std::vector<PhysicsTriggerEvent> exits;
  std::erase_if(w.touching, [&](const World::Pair& p) {
    const bool a_goes = is_going(p.a);
    const bool b_goes = is_going(p.b);
    // A pair with one end going raises one exit, for the end that stays. When both go, the pair is
    // dropped and nobody is told.
    if (!a_goes && !b_goes) return false;
    if (!a_goes)
      exits.push_back({Handle<Collider>(p.a->collider), Handle<Collider>(p.b->collider), false});
    if (!b_goes)
      exits.push_back({Handle<Collider>(p.b->collider), Handle<Collider>(p.a->collider), false});
    --p.a->touching;
    --p.b->touching;
    return true;
  });
  // Delivered after the erase, because a handler may destroy more objects and come back into this
  // function.
  for (const PhysicsTriggerEvent& e : exits) PhysicsDeliverTriggerEvent(engine_, e);
}

std::size_t Physics::touching_pair_count() const {
  return world_->touching.size();
}

std::size_t Physics::collider_count() const {
  return world_->bodies.size();
}

// Layer matrix ----------------------------------------------------------------------------

namespace {
void PhysicsCheckLayer(int layer) {
  if (layer < 0 || layer >= kPhysicsLayerCount) {
    throw PhysicsError("layer numbers must be between 0 and 31, not {}", layer);
  }
}
}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsCheckLayer(layer1);
  PhysicsCheckLayer(layer2);
  // Returns when the wanted state already holds, for example ignore is true and the layers do not
  // collide. This matters because a refilter takes every active body out and puts it back.
  if (world_->matrix.Collides(layer1, layer2) != ignore) return;
  world_->matrix.Set(layer1, layer2, !ignore);
  world_->refilter = true;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) const {
  PhysicsCheckLayer(layer1);
  PhysicsCheckLayer(layer2);
  return !world_->matrix.Collides(layer1, layer2);
}

// Ray tests -------------------------------------------------------------------------------

// One query: the ray in Bullet's terms, or nothing for a ray that can hit nothing.
struct Physics::RayQuery {
  Vector3 origin{0};
  Vector3 unit{0};
  float reach = 0;
  btVector3 from;
  btVector3 to;
  bool hit_triggers = true;
};

std::optional<Physics::RayQuery> Physics::PrepareRay(Vector3 origin, Vector3 direction,
                                                     float max_distance,
                                                     QueryTriggerInteraction query) {
  const float length = glm::length(direction);
  // Written as !(x > 0) so that NaN is refused along with zero and negative values. The sum of the
  // origin's parts is not finite if any one of them is not.
  if (!(length > 0) || !std::isfinite(length) || !(max_distance > 0) ||
      !std::isfinite(origin.x + origin.y + origin.z)) {
    return std::nullopt;
  }
  // Must come before the object count and the reach are read, since both depend on the synced
  // world.
  AutoSync();
  World& w = *world_;
  if (w.world.getNumCollisionObjects() == 0) return std::nullopt;
  RayQuery ray;
  ray.origin = origin;
  ray.unit = direction / length;
  ray.from = PhysicsToBullet(origin);
  // Turns an infinite distance into a finite one, which Bullet needs for the end point of the ray.
  ray.reach = std::min(max_distance, w.RayReach(ray.from));
  ray.to = PhysicsToBullet(origin + ray.unit * ray.reach);
  ray.hit_triggers = query == QueryTriggerInteraction::Collide ||
                     (query == QueryTriggerInteraction::UseGlobal && queries_hit_triggers_);
  return ray;
}

namespace {
RaycastHit PhysicsMakeHit(const Physics::RayQuery& ray, const PhysicsRayCallback::Hit& h) {
  // Bullet reports hits as a share of the ray's length: 0.25 of a reach of 40 is a distance of 10.
  const float distance = h.fraction * ray.reach;
  // A normal of almost zero length is passed on as it is, since normalising it would divide by
  // nearly nothing.
  const btVector3 n = h.normal.fuzzyZero() ? h.normal : h.normal.normalized();
  return {h.body->collider, ray.origin + ray.unit * distance, PhysicsFromBullet(n), distance};
}
}  // namespace

// `hit` is written only when something was struck; on false it keeps the caller's value.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction query) {
  const auto ray = PrepareRay(origin, direction, maxDistance, query);
  if (!ray) return false;
  PhysicsRayCallback callback(layerMask, ray->hit_triggers, /*all=*/false);
  world_->world.rayTest(ray->from, ray->to, callback);
  if (callback.hits.empty()) return false;
  hit = PhysicsMakeHit(*ray, callback.hits.front());
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction query) {
  std::vector<RaycastHit> out;
  const auto ray = PrepareRay(origin, direction, maxDistance, query);
  if (!ray) return out;
  PhysicsRayCallback callback(layerMask, ray->hit_triggers, /*all=*/true);
  world_->world.rayTest(ray->from, ray->to, callback);
  // Bullet reports hits in the order it walks its tree, so they are sorted nearest first. Equal
  // fractions fall back to creation order, which keeps the result repeatable.
  std::sort(callback.hits.begin(), callback.hits.end(), [](const auto& a, const auto& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.body->serial < b.body->serial;
  });
  out.reserve(callback.hits.size());
  for (const auto& h : callback.hits) out.push_back(PhysicsMakeHit(*ray, h));
  return out;
}

}  // namespace hearth::engine
