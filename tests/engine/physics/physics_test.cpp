// Colliders, trigger enter/exit and ray tests through a real engine's frame loop.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object_template.h"
#include "support/test_engine.h"

namespace hearth::engine {
namespace {

using TriggerLog = std::vector<std::string>;

// Writes "<object> enter|exit <other object>" and "<object> fixed" into a shared log.
class TriggerProbe : public Behaviour {
 public:
  explicit TriggerProbe(SceneObject& owner) : Behaviour(owner) {}
  // Must be set before the first callback: the methods below write through it without a null
  // check.
  TriggerLog* log = nullptr;
  // Off by default, so that most logs hold trigger events alone and can be compared whole.
  bool log_fixed = false;
  std::function<void(Collider&)> on_enter;
  void FixedUpdate() override {
    if (log_fixed) log->push_back(scene_object().name() + " fixed");
  }
  void OnTriggerEnter(Collider& other) override {
    log->push_back(scene_object().name() + " enter " + other.scene_object().name());
    // Runs after the enter line is written, so whatever the hook causes shows up later in the log.
    if (on_enter) on_enter(other);
  }
  void OnTriggerExit(Collider& other) override {
    log->push_back(scene_object().name() + " exit " + other.scene_object().name());
  }
};

// Holds a real engine and one log shared by the probes that Make adds. A test places colliders
// with Make, changes something, then compares what Frame returns with the exact lines it expects,
// so both the order and the number of events are checked.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : engine_(testing::MakeEngine(testing::TestConfig(dir_.path()), 0.02)) {}

  Engine& engine() { return *engine_; }
  Physics& physics() { return engine_->physics(); }

  // Builds a root object with one collider, a box unless C says otherwise. The ray tests pass
  // probe = false because they never read the log.
  template <class C = BoxCollider>
  C& Make(const std::string& name, Vector3 position, bool trigger = false, bool probe = true) {
    SceneObject& o = engine().CreateObject(name);
    o.transform().set_position(position);
    C& c = o.AddComponent<C>();
    c.set_isTrigger(trigger);
    if (probe) o.AddComponent<TriggerProbe>().log = &log_;
    return c;
  }
  // One frame (one physics step at these settings); returns what it logged.
  TriggerLog Frame() {
    // Clearing first also drops lines written between frames, for example by an immediate destroy.
    // The caller gets a copy, which later frames do not change.
    log_.clear();
    engine().RunFrame();
    return log_;
  }

  // Must stay above engine_: members are built in declaration order, and the engine's
  // configuration needs this folder's path.
  testing::TempDir dir_;
  std::unique_ptr<Engine> engine_;
  TriggerLog log_;
};

TEST_F(PhysicsTest, MovingObjectsEnterAndExitOncePerStep) {
  Make("Zone", {0, 0, 0}, true);  // a 1x1x1 trigger box
  SphereCollider& ball = Make<SphereCollider>("Ball", {-3, 0, 0});
  ball.set_radius(0.25f);
  std::vector<TriggerLog> frames;
  // The box reaches 0.5 from its centre and the ball 0.25, so they touch while x is within 0.75 of
  // 0. Thus -2 is outside, -0.5 enters, 0 and 0.5 stay inside without a new event, the first 2
  // exits, the second 2 is silent and the last 0 enters again.
  for (float x : {-3.0f, -2.0f, -0.5f, 0.0f, 0.5f, 2.0f, 2.0f, 0.0f}) {
    ball.transform().set_position({x, 0, 0});
    frames.push_back(Frame());
  }
  const TriggerLog enter = {"Zone enter Ball", "Ball enter Zone"};
  const TriggerLog exit = {"Zone exit Ball", "Ball exit Zone"};
  const std::vector<TriggerLog> expected = {{}, {}, enter, {}, {}, exit, {}, enter};
  EXPECT_EQ(frames, expected);
  // The pair counts once, although both objects were told about it.
  EXPECT_EQ(physics().touching_pair_count(), 1u);
}

// The step runs after FixedUpdate and before routines waiting for the physics step.
TEST_F(PhysicsTest, EventsComeAfterFixedUpdateAndBeforeFixedRoutines) {
  BoxCollider& zone = Make("Zone", {0, 0, 0}, true);
  zone.scene_object().GetComponent<TriggerProbe>()->log_fixed = true;
  Make("Box", {0.5f, 0, 0});
  // The log is a parameter and not a capture: a coroutine copies its parameters into its own
  // frame, while captures stay in the lambda object, which may be gone when the routine resumes.
  auto waiter = [](TriggerLog* log) -> Routine {
    co_yield MakeWaitForFixedUpdate();
    log->push_back("routine");
  };
  engine().routines().Start(*zone.scene_object().GetComponent<TriggerProbe>(), waiter(&log_));
  EXPECT_EQ(Frame(), (TriggerLog{"Zone fixed", "Zone enter Box", "Box enter Zone", "routine"}));
}

// Several pairs beginning in one step arrive in the colliders' creation order.
TEST_F(PhysicsTest, EventsFollowCreationOrder) {
  Make("A", {5, 0, 0});
  Make("Zone", {0, 0, 0}, true);
  Make("B", {5, 0, 0});
  Make("C", {5, 0, 0});
  // A first step with everything apart, so that all three pairs begin together in the next one. A,
  // B and C overlap each other all along, but none of them is a trigger, so they raise nothing.
  Frame();
  // Moved in an order that differs from the creation order, so reporting pairs in the order of
  // movement would fail the test.
  for (const char* name : {"C", "A", "B"}) {
    engine().Find(name)->transform().set_position({0.2f, 0, 0});
  }
  // Creation order is A, Zone, B, C, which sorts the pairs as A-Zone, Zone-B, Zone-C. Within a
  // pair the earlier collider's object hears first, which is why A comes before Zone but B and C
  // come after it.
  EXPECT_EQ(Frame(), (TriggerLog{"A enter Zone", "Zone enter A", "Zone enter B", "B enter Zone",
                                 "Zone enter C", "C enter Zone"}));
}

struct PairCase {
  const char* name;
  bool first_trigger;
  bool second_trigger;
  // The first object stays on layer 0, so this alone decides which entry of the layer matrix
  // applies.
  int second_layer;
  // Puts both colliders on the first object, which then has a single probe.
  bool same_object;
  bool events;
};

TEST_F(PhysicsTest, WhichPairsRaiseEvents) {
  // Holds for the whole table: layer 9 no longer meets layer 0, while layer 8 is left as it was.
  physics().IgnoreLayerCollision(0, 9);
  const PairCase cases[] = {
      {"trigger and plain collider", true, false, 0, false, true},
      {"two triggers", true, true, 0, false, true},
      {"two plain colliders", false, false, 0, false, false},
      {"layers that do not collide", true, false, 9, false, false},
      {"layers that collide", true, false, 8, false, true},
      {"one object", true, false, 0, true, false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider& first = Make("First", {0, 0, 0}, c.first_trigger);
    SceneObject& second_object =
        c.same_object ? first.scene_object() : engine().CreateObject("Second");
    if (!c.same_object) second_object.AddComponent<TriggerProbe>().log = &log_;
    second_object.set_layer(c.second_layer);
    second_object.AddComponent<SphereCollider>().set_isTrigger(c.second_trigger);
    // Each object has one probe, so an enter writes two lines, one from each side.
    EXPECT_EQ(Frame().size(), c.events ? 2u : 0u);
    // Everything sits at the origin, so leftovers would touch the next case's colliders. Exit
    // lines written here vanish when the next Frame clears the log.
    engine().Destroy(first.scene_object(), true);
    if (!c.same_object) engine().Destroy(second_object, true);
  }
}

TEST_F(PhysicsTest, LayerMatrixChangesEndAndStartPairs) {
  Make("Zone", {0, 0, 0}, true);
  BoxCollider& box = Make("Box", {0, 0, 0});
  box.scene_object().set_layer(9);
  Frame();
  // Set as (9, 0) and read back as (0, 9): the matrix is symmetric. Neither object moves, so the
  // exit below comes from the matrix change alone.
  physics().IgnoreLayerCollision(9, 0);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(0, 9));
  EXPECT_EQ(Frame(), (TriggerLog{"Zone exit Box", "Box exit Zone"}));
  EXPECT_EQ(Frame(), TriggerLog{});
  box.scene_object().set_layer(8);  // a layer that still meets 0
  EXPECT_EQ(Frame(), (TriggerLog{"Zone enter Box", "Box enter Zone"}));
  // Passing false lifts the rule again.
  physics().IgnoreLayerCollision(9, 0, false);
  EXPECT_FALSE(physics().GetIgnoreLayerCollision(9, 0));
  // Layers run from 0 to 31, so 32 and -1 are the nearest values outside on either end.
  EXPECT_THROW(physics().IgnoreLayerCollision(32, 0), PhysicsError);
  EXPECT_THROW((void)physics().GetIgnoreLayerCollision(0, -1), PhysicsError);
}

struct LeaveCase {
  const char* name;
  std::function<void(Engine&, BoxCollider&)> leave;
  std::function<void(Engine&, BoxCollider&)> come_back;  // null: it cannot
  // All lines expected from the moment of leaving to the end of the next frame.
  TriggerLog exits;
};

// A collider that stops taking part while inside a trigger ends the pair: the survivor hears the
// exit, and so does the leaver's own object while its behaviours still run.
TEST_F(PhysicsTest, LeavingWhileInsideDeliversExit) {
  // The first and fourth cases touch only the collider, so Box's probe still runs and logs its own
  // exit. In the others the whole object goes, directly or through its parent, and only Zone is
  // left to log.
  const LeaveCase cases[] = {
      {"collider disabled",
       [](Engine&, BoxCollider& c) { c.set_enabled(false); },
       [](Engine&, BoxCollider& c) { c.set_enabled(true); },
       {"Zone exit Box", "Box exit Zone"}},
      {"object deactivated",
       [](Engine&, BoxCollider& c) { c.scene_object().SetActive(false); },
       [](Engine&, BoxCollider& c) { c.scene_object().SetActive(true); },
       {"Zone exit Box"}},
      {"parent deactivated",
       [](Engine&, BoxCollider& c) { c.transform().parent()->scene_object().SetActive(false); },
       [](Engine&, BoxCollider& c) { c.transform().parent()->scene_object().SetActive(true); },
       {"Zone exit Box"}},
      {"collider destroyed",
       [](Engine& e, BoxCollider& c) { e.Destroy(c); },
       nullptr,
       {"Zone exit Box", "Box exit Zone"}},
      {"object destroyed",
       [](Engine& e, BoxCollider& c) { e.Destroy(c.scene_object()); },
       nullptr,
       {"Zone exit Box"}},
      {"parent destroyed now",
       [](Engine& e, BoxCollider& c) { e.Destroy(c.transform().parent()->scene_object(), true); },
       nullptr,
       {"Zone exit Box"}},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& zone = engine().CreateObject("Zone");
    zone.AddComponent<BoxCollider>().set_isTrigger(true);
    zone.AddComponent<TriggerProbe>().log = &log_;
    SceneObject& parent = engine().CreateObject("Parent");
    BoxCollider& box = Make("Box", {0.3f, 0, 0});
    box.transform().SetParent(&parent.transform());
    // An assertion that stops the test: without the enter there is no pair whose end could be
    // checked.
    ASSERT_EQ(Frame().size(), 2u);
    const Handle<BoxCollider> handle(&box);
    log_.clear();
    c.leave(engine(), box);
    // Destroy takes effect at the end of the frame; everything else at the next step.
    TriggerLog seen = log_;
    // Frame clears the log, so lines that the leave action wrote at once were copied beforehand
    // and the frame's lines are added to them.
    for (const auto& s : Frame()) seen.push_back(s);
    EXPECT_EQ(seen, c.exits);
    // One more step must stay silent, which shows that the exit is delivered once and not on every
    // step apart.
    EXPECT_EQ(Frame(), TriggerLog{});
    EXPECT_EQ(physics().touching_pair_count(), 0u);
    if (c.come_back) {
      c.come_back(engine(), *handle);
      EXPECT_EQ(Frame().size(), 2u) << "enters again";
    }
    engine().Destroy(zone, true);
    // Looked up by name because the last case has already destroyed Parent, and its reference must
    // not be used then.
    if (SceneObject* p = engine().Find("Parent")) engine().Destroy(*p, true);
  }
}

// A behaviour that destroys what entered, at once, inside the callback: it hears the exit as the
// other goes; the other's own enter, and later steps, see nothing of it.
TEST_F(PhysicsTest, DestroyingTheOtherInsideTheCallbackIsSafe) {
  BoxCollider& zone = Make("Zone", {0, 0, 0}, true);
  Make("Coin", {0.2f, 0, 0});
  zone.scene_object().GetComponent<TriggerProbe>()->on_enter = [this](Collider& other) {
    engine().Destroy(other.scene_object(), true);
  };
  EXPECT_EQ(Frame(), (TriggerLog{"Zone enter Coin", "Zone exit Coin"}));
  EXPECT_EQ(Frame(), TriggerLog{});
  EXPECT_EQ(physics().touching_pair_count(), 0u);
  // Only the zone's collider remains, so the coin's was dropped from the physics world as well as
  // from the pair.
  EXPECT_EQ(physics().collider_count(), 1u);
}

TEST_F(PhysicsTest, UnchangedCollidersFollowFieldChanges) {
  Make("Zone", {0, 0, 0}, true);
  BoxCollider& box = Make("Box", {3, 0, 0});
  EXPECT_EQ(Frame(), TriggerLog{});
  // Half of 6 is 3, so the box now spans x from 0 to 6 and overlaps the zone, which ends at 0.5.
  box.set_size({6, 1, 1});  // now reaches x = 0
  EXPECT_EQ(Frame().size(), 2u);
  // The centre moves to 3 + 3 = 6, so the box spans 3 to 9 and is clear of the zone.
  box.set_center({3, 0, 0});  // the shape moves away, the transform does not
  EXPECT_EQ(Frame(), (TriggerLog{"Zone exit Box", "Box exit Zone"}));
  // Scale shrinks the shape and pulls in its centre: 0.2 + 0.3 = 0.5, half width 0.3.
  box.transform().set_localScale({0.1f, 1, 1});
  box.transform().set_position({0.2f, 0, 0});
  // The box now spans 0.2 to 0.8 and overlaps the zone again.
  EXPECT_EQ(Frame().size(), 2u);
  // The pair must carry on through this change; an exit followed by a new enter would show up in
  // the log.
  box.set_isTrigger(true);  // two triggers still meet
  EXPECT_EQ(Frame(), TriggerLog{});
}

// A child's own transform never changes here: only its parent's does, and the child follows.
TEST_F(PhysicsTest, CollidersFollowTheirParentsMoves) {
  Make("Zone", {0, 0, 0}, true);
  SceneObject& cart = engine().CreateObject("Cart");
  cart.transform().set_position({10, 0, 0});
  BoxCollider& load = Make("Load", {0, 0, 0});
  load.transform().SetParent(&cart.transform(), false);
  load.transform().set_localPosition({0, 2, 0});
  // The load is at (10, 2, 0) in the world, far from the zone.
  EXPECT_EQ(Frame(), TriggerLog{});
  // The cart's -2 cancels the load's local 2 in y, which puts the load exactly on the zone.
  cart.transform().set_position({0, -2, 0});
  EXPECT_EQ(Frame(), (TriggerLog{"Zone enter Load", "Load enter Zone"}));
  cart.transform().set_eulerAngles({0, 0, 90});  // swings the load to x = -2
  EXPECT_EQ(Frame(), (TriggerLog{"Zone exit Load", "Load exit Zone"}));
  RaycastHit hit;
  // The turn takes the local offset (0, 2, 0) to (-2, 0, 0), so the load is at (-2, -2, 0). Its
  // near face is at x = -2.5, which is 7.5 from the ray's start at -10.
  ASSERT_TRUE(physics().Raycast({-10, -2, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &load);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
}

// Ray tests ------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
  // Each box's front face lies half a unit before its centre, so from the origin the distances are
  // 1.5 to Trigger, 4.5 to Near and 9.5 to Far.
  Make("Near", {0, 0, 5}, false, false);
  BoxCollider& far = Make("Far", {0, 0, 10}, false, false);
  far.scene_object().set_layer(8);
  Make("Trigger", {0, 0, 2}, true, false);
  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float max_distance;
    // Bit n lets layer n be hit: -1 has every bit set, 1 << 8 leaves only Far, and 0 leaves
    // nothing.
    int mask;
    // UseGlobal follows queriesHitTriggers, which still lets triggers be hit while this table
    // runs.
    QueryTriggerInteraction query;
    const char* hit;  // nullptr: none
    float distance;
  };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The ray that starts inside Near does not hit it and goes on to Far, 9.5 - 5 = 4.5 away. A zero
  // direction is a plain miss, not an error.
  const Case cases[] = {
      {"triggers are hit",
       {0, 0, 0},
       {0, 0, 1},
       kInf,
       -1,
       QueryTriggerInteraction::UseGlobal,
       "Trigger",
       1.5f},
      {"triggers ignored",
       {0, 0, 0},
       {0, 0, 1},
       kInf,
       -1,
       QueryTriggerInteraction::Ignore,
       "Near",
       4.5f},
      {"direction not normalised",
       {0, 0, 0},
       {0, 0, 7},
       kInf,
       -1,
       QueryTriggerInteraction::Ignore,
       "Near",
       4.5f},
      {"mask skips layer 0",
       {0, 0, 0},
       {0, 0, 1},
       kInf,
       1 << 8,
       QueryTriggerInteraction::UseGlobal,
       "Far",
       9.5f},
      {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, -1, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"just long enough",
       {0, 0, 0},
       {0, 0, 1},
       4.6f,
       -1,
       QueryTriggerInteraction::Ignore,
       "Near",
       4.5f},
      {"wrong way",
       {0, 0, 0},
       {0, 0, -1},
       kInf,
       -1,
       QueryTriggerInteraction::UseGlobal,
       nullptr,
       0},
      {"zero direction",
       {0, 0, 0},
       {0, 0, 0},
       kInf,
       -1,
       QueryTriggerInteraction::UseGlobal,
       nullptr,
       0},
      {"starts inside Near",
       {0, 0, 5},
       {0, 0, 1},
       kInf,
       -1,
       QueryTriggerInteraction::UseGlobal,
       "Far",
       4.5f},
      {"empty mask", {0, 0, 0}, {0, 0, 1}, kInf, 0, QueryTriggerInteraction::UseGlobal, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found =
        physics().Raycast(c.origin, c.direction, hit, c.max_distance, c.mask, c.query);
    ASSERT_EQ(found, c.hit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->scene_object().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3);
    // Distance is in world units whatever the length of the direction, so a direction of 7 still
    // gives 4.5 and a point at z = 4.5.
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
  }
  // With the global switch off, a call that names no trigger mode skips Trigger and reaches Near,
  // while Collide overrides the switch for its own call.
  physics().set_queriesHitTriggers(false);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->scene_object().name(), "Near");
  ASSERT_TRUE(
      physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, -1, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->scene_object().name(), "Trigger");
}

TEST_F(PhysicsTest, RaycastAllIsNearestFirst) {
  // Created in an order other than by distance, so the result has to be sorted. Aside is 4 units
  // off the ray and must not appear.
  Make("C", {0, 0, 9}, false, false);
  Make("A", {0, 0, 3}, true, false);
  Make("B", {0, 0, 6}, false, false);
  Make("Aside", {4, 0, 6}, false, false);
  std::vector<std::string> names;
  std::vector<float> distances;
  for (const RaycastHit& h : physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 100, -1)) {
    names.push_back(h.collider->scene_object().name());
    distances.push_back(h.distance);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_EQ(distances.size(), 3u);
  EXPECT_NEAR(distances[0], 2.5f, 1e-3);
  EXPECT_NEAR(distances[2], 8.5f, 1e-3);
  // A's face at 2.5 is within the limit of 5, B's at 5.5 is not.
  EXPECT_EQ(physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 5, -1).size(), 1u);
}

// Queries see transform and collider changes made since the last step, at once.
TEST_F(PhysicsTest, RaysSeeChangesBeforeTheNextStep) {
  // No frame runs in this whole test, so each ray has to pick up the latest changes by itself.
  BoxCollider& box = Make("Box", {0, 0, 5}, false, false);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box.transform().set_position({0, 0, 8});
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
  box.transform().set_eulerAngles({0, 45, 0});  // a corner now faces the ray
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Turned by 45 degrees, the box reaches half its diagonal towards the ray: the root of 0.25 +
  // 0.25, about 0.707, so the distance is about 7.293.
  EXPECT_NEAR(hit.distance, 8 - std::sqrt(0.5f), 1e-3);
  box.set_enabled(false);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box.set_enabled(true);
  box.scene_object().SetActive(false);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box.scene_object().SetActive(true);
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // This destroy is deferred and no frame completes it, yet the collider already stops being hit.
  engine().Destroy(box.scene_object());
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// Shapes take the object's lossy scale: the sphere its largest axis, the capsule its axis.
TEST_F(PhysicsTest, ShapesAreSizedByTheirTransform) {
  SceneObject& parent = engine().CreateObject("Parent");
  // Doubles every shape below on top of the shape's own scale.
  parent.transform().set_localScale({2, 2, 2});
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> add;
    Vector3 scale;
    Vector3 direction;  // from 10 units away, towards the object at the origin
    float surface;      // distance of the hit surface from the centre
  };
  // For the sphere, the lossy scale is (1, 4, 2). The largest axis, 4, times the radius 0.5 gives
  // 2, even though the ray comes along x.
  const Case cases[] = {
      {"box",
       [](SceneObject& o) {
         // The ray runs along z, where half of 3 doubled by the parent gives 3.
         o.AddComponent<BoxCollider>().set_size({1, 2, 3});
       },
       {1, 1, 1},
       {0, 0, 1},
       3},
      {"sphere, largest axis",
       [](SceneObject& o) { o.AddComponent<SphereCollider>(); },
       {0.5f, 2, 1},
       {1, 0, 0},
       2},
      {"capsule along y",
       [](SceneObject& o) { o.AddComponent<CapsuleCollider>().set_height(4); },
       {1, 1, 1},
       {0, -1, 0},
       4},
      {"capsule along x",
       [](SceneObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         // Direction 0 lays the capsule along x, so half its height, 2, times the scale of 2 puts
         // the tip at 4.
         c.set_direction(0);
         c.set_height(4);
       },
       {1, 1, 1},
       {1, 0, 0},
       4},
      {"capsule height under twice the radius",
       [](SceneObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.set_radius(1);
         // Less than the two round ends need, so the radius decides: 1 times the scale of 2 gives
         // 2, as for a sphere.
         c.set_height(0.5f);
       },
       {1, 1, 1},
       {0, 1, 0},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = engine().CreateObject("Shape", &parent.transform());
    o.transform().set_localScale(c.scale);
    c.add(o);
    RaycastHit hit;
    // The ray starts 10 units out and aims at the centre, so the distance is 10 minus the surface,
    // for example 8 for the sphere.
    ASSERT_TRUE(physics().Raycast(-10.0f * c.direction, c.direction, hit));
    EXPECT_NEAR(hit.distance, 10 - c.surface, 2e-3);
    // Removed at once, since the next shape takes the same place and this one could be hit
    // instead.
    engine().Destroy(o, true);
  }
}

// Templates ------------------------------------------------------------------------------

TEST_F(PhysicsTest, TemplatesCarryColliders) {
  // Fields are accepted both by their plain name and with the m_ prefix: isTrigger and
  // m_IsTrigger, center and m_Center.
  const char* json = R"({"name": "Pickup", "position": [0, 0, 4], "components": [
      {"type": "BoxCollider", "m_IsTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
      {"type": "SphereCollider", "isTrigger": false, "radius": 0.25, "enabled": false},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 3, "direction": 2, "m_Center": [1, 0, 0]}]})";
  auto tmpl =
      ObjectTemplate::Parse(json, "pickup.template", engine().factories(), engine().layers());
  SceneObject& o = tmpl->Instantiate(engine());
  auto* box = o.GetComponent<BoxCollider>();
  auto* sphere = o.GetComponent<SphereCollider>();
  auto* capsule = o.GetComponent<CapsuleCollider>();
  ASSERT_TRUE(box && sphere && capsule);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->center(), Vector3(0, 1, 0));
  EXPECT_EQ(box->size(), Vector3(2, 2, 2));
  EXPECT_FALSE(sphere->enabled());
  EXPECT_FLOAT_EQ(sphere->radius(), 0.25f);
  EXPECT_FLOAT_EQ(capsule->height(), 3);
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_EQ(capsule->center(), Vector3(1, 0, 0));
  RaycastHit hit;
  // The box is centred at (0, 1, 4) with half size 1, so its face is at z = 3. The sphere is
  // disabled, and the capsule, centred at x = 1 with radius 0.3, stays clear of the ray.
  ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 3, 1e-3);
}

TEST_F(PhysicsTest, BadColliderFieldsAreNamed) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"components": [{"type": "BoxCollider", "size": [1, 2]}]})",
       "components[0].size: expected an array of 3 numbers"},
      {R"({"components": [{"type": "SphereCollider", "radius": "big"}]})",
       "components[0].radius: expected a number"},
      {R"({"components": [{"type": "CapsuleCollider", "direction": 1.5}]})",
       "components[0].direction: expected a 32-bit integer"},
      {R"({"components": [{"type": "BoxCollider", "isTrigger": 1}]})",
       "components[0].isTrigger: expected a boolean"},
      {R"({"components": [{"type": "BoxCollider", "radius": 1}]})",
       "components[0].radius: unknown field of BoxCollider"},
  };
  for (const Case& c : cases) {
    try {
      ObjectTemplate::Parse(c.json, "bad.template", engine().factories(), engine().layers());
      // Reached only if Parse accepts the bad template. It records a failure without stopping, so
      // the remaining cases still run.
      ADD_FAILURE() << c.json;
    } catch (const std::exception& e) {
      // Searches for a part of the text, since the message also carries the template's name, which
      // is checked next.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.template"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace hearth::engine
