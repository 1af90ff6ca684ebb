/*
 * Exposes colliders, ray tests, layer collision settings and the tag table to scripts. A ray call
 * from Lua has its missing arguments filled in, runs against the engine's Physics, and has its
 * hits converted into a script-side record that holds the collider by handle. The collider is
 * looked up again when a script reads it from the hit, which is how a stored hit copes with the
 * collider being destroyed. Physics and Tags are captured by reference in the registered
 * functions, so both must outlive any script call that reaches them.
 */
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/tags.h"
#include "lua/class.h"
#include "lua/platform/object_types.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::SphereCollider;
using engine::Vector3;

// A hit as scripts keep it: the collider through a handle, so a hit held past the collider's
// end reads nil rather than a dead object.
struct PhysicsScriptHit {
  // The one part of a hit that can expire; point, normal and distance are plain values and stay
  // readable after the collider is gone.
  engine::Handle<Collider> collider;
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
};

// Turns the engine's hit into the script record. Both cast helpers go through here, so a new hit
// field has to be copied here as well as registered in RegisterRaycastHit.
PhysicsScriptHit PhysicsToScriptHit(const engine::RaycastHit& hit) {
  return {engine::Handle<Collider>(hit.collider), hit.point, hit.normal, hit.distance};
}

// Only a missing distance becomes infinity. A given value passes through unchanged, so 0 stays 0
// and does not mean "no limit".
float PhysicsRayLength(std::optional<float> max_distance) {
  return max_distance.value_or(std::numeric_limits<float>::infinity());
}

// Shared by both script forms of Raycast. The direction is handed to the engine as given, with no
// normalising here.
std::optional<PhysicsScriptHit> PhysicsCastOne(Physics& physics, Vector3 origin, Vector3 direction,
                                               std::optional<float> distance,
                                               std::optional<int> mask,
                                               std::optional<QueryTriggerInteraction> query) {
  engine::RaycastHit hit;
  // The default mask is every layer, "Ignore Raycast" included; a script that wants that layer
  // left out passes Physics.DefaultRaycastLayers. A missing trigger choice becomes UseGlobal,
  // which leaves the decision to the physics settings.
  if (!physics.Raycast(origin, direction, hit, PhysicsRayLength(distance),
                       mask.value_or(Physics::kAllLayers),
                       query.value_or(QueryTriggerInteraction::UseGlobal))) {
    // An empty optional is how a miss is reported, and scripts see it as nil. The hit record is
    // not read in this case.
    return std::nullopt;
  }
  return PhysicsToScriptHit(hit);
}

// Uses the same defaults as PhysicsCastOne; keep the two in step, or Raycast and RaycastAll would
// disagree about which colliders count.
std::vector<PhysicsScriptHit> PhysicsCastAll(Physics& physics, Vector3 origin, Vector3 direction,
                                             std::optional<float> distance, std::optional<int> mask,
                                             std::optional<QueryTriggerInteraction> query) {
  std::vector<PhysicsScriptHit> out;
  for (const auto& hit : physics.RaycastAll(origin, direction, PhysicsRayLength(distance),
                                            mask.value_or(Physics::kAllLayers),
                                            query.value_or(QueryTriggerInteraction::UseGlobal))) {
    // Keeps the order the engine returns. The nearest-first order promised to scripts comes from
    // Physics::RaycastAll, as nothing is sorted here.
    out.push_back(PhysicsToScriptHit(hit));
  }
  // A ray that hits nothing gives an empty array, not nil, so scripts can loop over the result
  // without a check, unlike the result of Raycast.
  return out;
}

void RegisterColliderClasses(State& state) {
  // Collider goes first because the three shapes below name it as their base; they take isTrigger,
  // enabled and center from it.
  Class<Collider>(state, "Collider",
                  "A collision shape on a scene object, placed and sized by its transform")
      .Base<engine::Component>()
      .Property("isTrigger", &Collider::isTrigger, &Collider::set_isTrigger,
                "reports colliders that start and stop touching it (OnTriggerEnter/Exit)")
      .Property("enabled", &Collider::enabled, &Collider::set_enabled,
                "whether it takes part in collisions and ray tests")
      .Property("center", &Collider::center, &Collider::set_center,
                "the shape's centre in the object's local space");
  Class<BoxCollider>(state, "BoxCollider", "A box collider")
      .Base<Collider>()
      .Property("size", &BoxCollider::size, &BoxCollider::set_size,
                "edge lengths in the object's local space");
  Class<SphereCollider>(state, "SphereCollider", "A sphere collider")
      .Base<Collider>()
      .Property("radius", &SphereCollider::radius, &SphereCollider::set_radius,
                "the radius, scaled by the object's largest scale axis");
  // Setters are bound directly, so a direction outside 0 to 2 is passed on to the collider and not
  // checked here.
  Class<CapsuleCollider>(state, "CapsuleCollider", "A capsule collider")
      .Base<Collider>()
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius,
                "the radius of its caps")
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::set_height,
                "the length end to end, caps included")
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::set_direction,
                "the long axis: 0 x, 1 y, 2 z");
}

void RegisterRaycastHit(State& state) {
  // The collider is pushed as its most derived class, so a hit on a box arrives as a BoxCollider
  // and its size can be read without a further lookup. point, normal and distance are fields of
  // the script's own record, so they describe the moment of the cast and do not follow the
  // collider.
  ValueClass<PhysicsScriptHit>(state, "RaycastHit", "Where a ray met a collider")
      .Property(
          "collider", [](const PhysicsScriptHit& h) { return MostDerived{h.collider.Get()}; },
          "the collider hit (nil once destroyed)")
      .Property(
          "transform",
          [](const PhysicsScriptHit& h) -> engine::Transform* {
            // The handle is resolved once into a local and tested before use, since transform()
            // returns a reference and calling it needs a live collider.
            Collider* c = h.collider.Get();
            return c != nullptr ? &c->transform() : nullptr;
          },
          "the hit collider's transform (nil once destroyed)")
      .Field("point", &PhysicsScriptHit::point, "the hit point in world space")
      .Field("normal", &PhysicsScriptHit::normal, "the surface normal at the hit point")
      .Field("distance", &PhysicsScriptHit::distance, "from the ray's origin to the hit point");
}

// The registered functions hold this reference to the engine's physics, which is why they are
// static: scripts call Physics.Raycast and need no instance.
void RegisterPhysicsClass(State& state, Physics& physics) {
  Enum<QueryTriggerInteraction>(state, "QueryTriggerInteraction",
                                {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                 {"Ignore", QueryTriggerInteraction::Ignore},
                                 {"Collide", QueryTriggerInteraction::Collide}},
                                "whether a ray test hits triggers");
  // Raycast and RaycastAll are each registered twice, once for an origin and a direction and once
  // for a Ray. IgnoreRaycastLayer shifts 1 by the layer's number because ray calls take masks:
  // layer number 3, for example, has the mask 1 << 3 = 8.
  Class<Physics>(state, "Physics", "Ray tests and the layer collision matrix")
      .Static(
          "Raycast",
          [&physics](Vector3 origin, Vector3 direction, std::optional<float> maxDistance,
                     std::optional<int> layerMask, std::optional<QueryTriggerInteraction> query) {
            return PhysicsCastOne(physics, origin, direction, maxDistance, layerMask, query);
          },
          {"origin", "direction", "maxDistance", "layerMask", "queryTriggerInteraction"},
          "the nearest hit (a RaycastHit) or nil; every layer and no distance limit by default")
      .Static(
          "Raycast",
          [&physics](const Ray& ray, std::optional<float> maxDistance, std::optional<int> layerMask,
                     std::optional<QueryTriggerInteraction> query) {
            // The Ray form only unpacks the ray and joins the same helper, so the defaults match
            // those of the other form.
            return PhysicsCastOne(physics, ray.origin, ray.direction, maxDistance, layerMask,
                                  query);
          },
          {"ray", "maxDistance", "layerMask", "queryTriggerInteraction"},
          "the nearest hit along a Ray, or nil")
      .Static(
          "RaycastAll",
          [&physics](Vector3 origin, Vector3 direction, std::optional<float> maxDistance,
                     std::optional<int> layerMask, std::optional<QueryTriggerInteraction> query) {
            return PhysicsCastAll(physics, origin, direction, maxDistance, layerMask, query);
          },
          {"origin", "direction", "maxDistance", "layerMask", "queryTriggerInteraction"},
          "every hit as an array of RaycastHit, nearest first")
      .Static(
          "RaycastAll",
          [&physics](const Ray& ray, std::optional<float> maxDistance, std::optional<int> layerMask,
                     std::optional<QueryTriggerInteraction> query) {
            return PhysicsCastAll(physics, ray.origin, ray.direction, maxDistance, layerMask,
                                  query);
          },
          {"ray", "maxDistance", "layerMask", "queryTriggerInteraction"},
          "every hit along a Ray, nearest first")
      .Static(
          "IgnoreLayerCollision",
          [&physics](int layer1, int layer2, std::optional<bool> ignore) {
            // Leaving out the last argument means ignore: `IgnoreLayerCollision(8, 9)` stops the
            // two layers from meeting, and passing false as a third argument lets them meet again.
            physics.IgnoreLayerCollision(layer1, layer2, ignore.value_or(true));
          },
          {"layer1", "layer2", "ignore"},
          "whether colliders of the two layers (0-31) meet; from the next physics step")
      .Static(
          "GetIgnoreLayerCollision",
          [&physics](int layer1, int layer2) {
            // Answers in the sense of "ignored", so true means no contact.
            return physics.GetIgnoreLayerCollision(layer1, layer2);
          },
          {"layer1", "layer2"}, "true when colliders of the two layers do not meet")
      .Static(
          "SyncTransforms", [&physics] { physics.SyncTransforms(); },
          "brings colliders up to date with their transforms now")
      .StaticProperty(
          "queriesHitTriggers", [&physics] { return physics.queriesHitTriggers(); },
          [&physics](bool hit) { physics.set_queriesHitTriggers(hit); },
          "whether ray tests hit triggers by default (true)")
      .StaticProperty(
          "autoSyncTransforms", [&physics] { return physics.autoSyncTransforms(); },
          [&physics](bool sync) { physics.set_autoSyncTransforms(sync); },
          "whether a query first takes in moved transforms (true)")
      .StaticProperty(
          "AllLayers", [] { return Physics::kAllLayers; }, "the mask of every layer (-1)")
      .StaticProperty(
          "DefaultRaycastLayers", [] { return Physics::kDefaultRaycastLayers; },
          "every layer but \"Ignore Raycast\"")
      .StaticProperty(
          "IgnoreRaycastLayer", [] { return 1 << Physics::kIgnoreRaycastLayer; },
          "the mask of the \"Ignore Raycast\" layer");
}

void RegisterTags(State& state, engine::Tags& tags) {
  // The functions work on the engine's own table, so a tag defined from a script is visible to the
  // Has and names calls that follow.
  Class<engine::Tags>(state, "Tags", "The project's tag table: the built-in tags and its own")
      .Static(
          "Define", [&tags](const std::string& name) { return tags.Define(name); }, {"name"},
          "adds a tag; false when empty or already defined")
      .Static(
          "Has", [&tags](const std::string& name) { return tags.Has(name); }, {"name"},
          "whether the tag is defined")
      .StaticProperty(
          "names", [&tags] { return tags.names(); }, "every defined tag, built-ins first");
}
}  // namespace

// The physics and tag references are taken from the engine once, here, and kept by the registered
// functions; they are not fetched again for each call.
void RegisterPhysics(State& state, engine::Engine& engine) {
  RegisterColliderClasses(state);
  RegisterRaycastHit(state);
  RegisterPhysicsClass(state, engine.physics());
  RegisterTags(state, engine.tags());
}

}  // namespace hearth::lua::platform
