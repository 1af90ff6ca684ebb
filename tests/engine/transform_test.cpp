/*
 * Checks the transform tree: how world placement is composed from local values and solved back,
 * how reparenting keeps either world or local placement, and how children are ordered and found.
 * Further tests pin the Euler angle convention and LookAt, including directions where the usual
 * formulas break down. Objects are made through the engine, since a transform belongs to a scene
 * object and changing its parent can change its scene. Expected vectors are worked out by hand and
 * compared within a small tolerance.
 */
#include "engine/transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

constexpr float kEps = 1e-4f;

void ExpectVectorNear(Vector3 actual, Vector3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Same rotation (q and -q are one rotation).
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
  // For unit quaternions the absolute dot product is 1 only when the rotations are equal, hence
  // the normalizing first.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f, kEps);
}

class TransformTest : public EngineTest {
 protected:
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    return engine().CreateObject(name, parent).transform();
  }
};

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
  Transform& parent = Make("parent");
  parent.set_localPosition({1, 2, 3});
  parent.set_localEulerAngles({0, 90, 0});
  parent.set_localScale({2, 2, 2});
  Transform& child = Make("child", &parent);
  child.set_localPosition({1, 0, 0});
  child.set_localEulerAngles({0, 90, 0});
  child.set_localScale({1, 3, 1});

  // 90 degrees about y turns +x into -z; the parent's scale doubles the offset.
  ExpectVectorNear(child.position(), {1, 2, 1});
  // Both turns are about y, so they add up: 90 + 90 = 180, which flips forward and right and
  // leaves up alone.
  ExpectSameRotation(child.rotation(), QuaternionFromEuler({0, 180, 0}));
  // Scales multiply per axis: 2*1, 2*3, 2*1. The parent's scale is uniform, so the child's
  // rotation does not mix the axes.
  ExpectVectorNear(child.lossyScale(), {2, 6, 2});
  ExpectVectorNear(child.forward(), {0, 0, -1});
  ExpectVectorNear(child.right(), {-1, 0, 0});
  ExpectVectorNear(child.up(), {0, 1, 0});

  const Vector3 p{0.5f, -1, 2};
  ExpectVectorNear(child.InverseTransformPoint(child.TransformPoint(p)), p);
  ExpectVectorNear(child.TransformPoint({0, 0, 0}), child.position());
}

TEST_F(TransformTest, WorldSettersSolveForTheLocalValues) {
  Transform& parent = Make("parent");
  parent.set_localPosition({10, 0, 0});
  parent.set_localEulerAngles({0, 0, 90});
  parent.set_localScale({2, 2, 2});
  Transform& child = Make("child", &parent);

  child.set_position({10, 4, 0});
  ExpectVectorNear(child.position(), {10, 4, 0});
  // The world offset from the parent is (0, 4, 0); undoing the turn gives (4, 0, 0) and undoing
  // the scale of 2 gives (2, 0, 0).
  ExpectVectorNear(child.localPosition(), {2, 0, 0});  // 90 degrees about z turns +x into +y
  const Quaternion wanted = QuaternionFromEuler({30, 40, 50});
  child.set_rotation(wanted);
  ExpectSameRotation(child.rotation(), wanted);
  // Pins the order of composition: parent rotation on the left, local rotation on the right.
  ExpectSameRotation(parent.rotation() * child.localRotation(), wanted);

  // The child is rotated by now and its parent is turned and scaled, yet exactly 1 is added to
  // local x: the shift is taken in the parent's space, not along the child's own or the world's
  // axes.
  child.Translate({1, 0, 0});
  ExpectVectorNear(child.localPosition(), {3, 0, 0});
}

struct ReparentCase {
  const char* name;
  bool world_position_stays;
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, SetParentKeepsWorldOrLocalPlacement) {
  Transform& parent = Make("parent");
  parent.set_localPosition({5, 0, 0});
  parent.set_localEulerAngles({0, 90, 0});
  parent.set_localScale({2, 2, 2});
  Transform& object = Make("object");
  object.set_localPosition({1, 2, 3});
  object.set_localEulerAngles({10, 20, 30});
  object.set_localScale({4, 4, 4});
  const Vector3 world_position = object.position();
  const Quaternion world_rotation = object.rotation();
  const Vector3 local_position = object.localPosition();

  // Under a parent of scale 2, keeping the world turns local scale 4 into 4 / 2 = 2, while keeping
  // the local values lets the world scale grow to 4 * 2 = 8.
  object.SetParent(&parent, GetParam().world_position_stays);
  ASSERT_EQ(object.parent(), &parent);
  if (GetParam().world_position_stays) {
    ExpectVectorNear(object.position(), world_position);
    ExpectSameRotation(object.rotation(), world_rotation);
    ExpectVectorNear(object.lossyScale(), {4, 4, 4});
    ExpectVectorNear(object.localScale(), {2, 2, 2});
  } else {
    ExpectVectorNear(object.localPosition(), local_position);
    ExpectVectorNear(object.localScale(), {4, 4, 4});
    ExpectVectorNear(object.lossyScale(), {8, 8, 8});
  }

  // Detaching follows the same flag, so in the KeepWorld case the object ends where it began, and
  // the old parent must drop it from its children.
  object.SetParent(nullptr, GetParam().world_position_stays);
  EXPECT_EQ(object.parent(), nullptr);
  EXPECT_EQ(parent.child_count(), 0);
  if (GetParam().world_position_stays) ExpectVectorNear(object.position(), world_position);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReparentTest,
                         ::testing::Values(ReparentCase{"KeepWorld", true},
                                           ReparentCase{"KeepLocal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, SetParentRefusesCycles) {
  Transform& a = Make("a");
  Transform& b = Make("b", &a);
  Transform& c = Make("c", &b);
  // Putting a under its own grandchild, or under itself, would close the chain into a ring without
  // a root; both calls must leave a > b > c untouched.
  a.SetParent(&c);
  a.SetParent(&a);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
  EXPECT_TRUE(c.IsChildOf(a));
  EXPECT_FALSE(a.IsChildOf(c));
  EXPECT_EQ(&c.root(), &a);
}

TEST_F(TransformTest, ReparentingMovesTheSubtreeBetweenScenes) {
  Transform& home = Make("home");
  Scene& start = engine().active_scene();
  Scene& level = engine().CreateScene("Level");
  // New root objects go to the active scene, so traveller starts in Level while home stays in the
  // first scene.
  engine().SetActiveScene(level);
  Transform& traveller = Make("traveller");
  Transform& luggage = Make("luggage", &traveller);
  ASSERT_EQ(luggage.scene_object().scene(), &level);

  traveller.SetParent(&home);
  EXPECT_EQ(traveller.scene_object().scene(), &start);
  EXPECT_EQ(luggage.scene_object().scene(), &start);
  EXPECT_EQ(level.rootCount(), 0);

  // Becomes a root of the scene it is in now, after home, and does not return to Level although
  // that is still the active scene.
  traveller.SetParent(nullptr);
  EXPECT_EQ(start.GetRootGameObjects(),
            (std::vector<SceneObject*>{&home.scene_object(), &traveller.scene_object()}));
}

TEST_F(TransformTest, FindsChildrenByNameAndPath) {
  Transform& root = Make("root");
  Transform& arm = Make("arm", &root);
  Transform& hand = Make("hand", &arm);
  Make("leg", &root);
  struct Case {
    const char* path;
    Transform* expected;
  };
  // Each path part matches direct children only, so "hand" needs "arm/" before it. An empty path
  // and the root's own name find nothing.
  for (const Case& c : {Case{"arm", &arm}, Case{"arm/hand", &hand}, Case{"hand", nullptr},
                        Case{"arm/foot", nullptr}, Case{"", nullptr}, Case{"root", nullptr}}) {
    EXPECT_EQ(root.Find(c.path), c.expected) << c.path;
  }
}

TEST_F(TransformTest, SiblingOrderFollowsCreationAndCanBeChanged) {
  Transform& root = Make("root");
  Transform& a = Make("a", &root);
  Transform& b = Make("b", &root);
  Transform& c = Make("c", &root);
  // Joins the one-letter child names in sibling order, so a whole order can be compared as one
  // string.
  auto order = [&root] {
    std::string names;
    for (int i = 0; i < root.child_count(); ++i) names += root.GetChild(i)->scene_object().name();
    return names;
  };
  EXPECT_EQ(order(), "abc");
  EXPECT_EQ(b.GetSiblingIndex(), 1);
  c.SetSiblingIndex(0);
  EXPECT_EQ(order(), "cab");
  c.SetSiblingIndex(99);  // clamped to the last place
  EXPECT_EQ(order(), "abc");
  // a is already first, so an index below the range leaves the order as it is.
  a.SetSiblingIndex(-5);
  EXPECT_EQ(order(), "abc");
  // Three children make 0 to 2 the valid indexes; outside them the result is null, not an error.
  EXPECT_EQ(root.GetChild(3), nullptr);
  EXPECT_EQ(root.GetChild(-1), nullptr);

  // The true flag destroys b at once, without waiting for a frame, so c moves up from index 2 to 1
  // right away.
  engine().Destroy(b.scene_object(), true);
  EXPECT_EQ(order(), "ac");
  EXPECT_EQ(c.GetSiblingIndex(), 1);
}

TEST(EulerTest, RoundTripsThroughQuaternions) {
  // Each x lies in [0, 90) or (270, 360). Between those ranges the same rotation also has another
  // triple, for example (100, 0, 0) equals (80, 180, 180), so the angles could come back different
  // from those given.
  const Vector3 angles[] = {
      {0, 0, 0},    {30, 0, 0},     {0, 45, 0},     {0, 0, 60},   {30, 45, 60},
      {350, 10, 5}, {80, 200, 300}, {275, 90, 180}, {45, 359, 1}, {10, 180, 270},
  };
  for (const Vector3& e : angles) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
    const Quaternion q = QuaternionFromEuler(e);
    const Vector3 back = EulerFromQuaternion(q);
    // The exact angles come back (within [0, 360)) whenever x is outside the gimbal-lock band.
    ExpectVectorNear(back, e, 1e-2f);
    ExpectSameRotation(QuaternionFromEuler(back), q);
  }
}

TEST(EulerTest, GimbalLockStillGivesTheSameRotation) {
  // With x at 90 or 270, y and z turn about the same line and cannot be told apart: (90, 30, 40)
  // is the same rotation as (90, 0, 10). Only the rotation is compared, therefore, not the angles.
  for (const Vector3& e : {Vector3{90, 30, 40}, Vector3{270, 10, 20}, Vector3{-90, 0, 15}}) {
    const Quaternion q = QuaternionFromEuler(e);
    ExpectSameRotation(QuaternionFromEuler(EulerFromQuaternion(q)), q);
  }
}

TEST(EulerTest, AnglesApplyZThenXThenY) {
  // z first: +x turns into +y; then x by 90: +y turns into +z; then y by 90: +z turns into +x.
  ExpectVectorNear(QuaternionFromEuler({90, 90, 90}) * Vector3(1, 0, 0), {1, 0, 0});
  // Taken one axis at a time, these fix the direction of each turn that the combined case above
  // relies on.
  ExpectVectorNear(QuaternionFromEuler({0, 0, 90}) * Vector3(1, 0, 0), {0, 1, 0});
  ExpectVectorNear(QuaternionFromEuler({90, 0, 0}) * Vector3(0, 1, 0), {0, 0, 1});
  ExpectVectorNear(QuaternionFromEuler({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform& parent = Make("parent");
  // A turned and tilted parent means LookAt has to convert the wanted world rotation into a local
  // one; aiming in local space would miss the targets.
  parent.set_localEulerAngles({15, 70, -20});
  parent.set_localPosition({-3, 1, 2});
  Transform& eye = Make("eye", &parent);
  eye.set_localPosition({1, 1, 1});
  const Vector3 targets[] = {{0, 0, 10}, {5, -2, 3}, {-4, 6, -8}, {-3, 10, 2}, {0, -50, 0.5f}};
  for (const Vector3& target : targets) {
    SCOPED_TRACE(::testing::Message() << target.x << "," << target.y << "," << target.z);
    eye.LookAt(target);
    ExpectVectorNear(eye.forward(), glm::normalize(target - eye.position()));
    EXPECT_NEAR(glm::length(eye.rotation()), 1.0f, kEps);
  }
  // Looking level keeps the camera upright: right stays horizontal.
  eye.LookAt(eye.position() + Vector3(3, 0, 4));
  // The offset (3, 0, 4) has no y part, so a right axis with any y would mean the eye is rolled,
  // for instance by the parent's tilt of -20 degrees about z.
  EXPECT_NEAR(eye.right().y, 0, kEps);
  EXPECT_GT(eye.up().y, 0.99f);
}

TEST_F(TransformTest, LookAtStraightUpOrDownIsStillARotation) {
  Transform& eye = Make("eye");
  // These directions are parallel to the world's up axis, so their cross product with it has zero
  // length, and normalizing that would give NaN.
  for (const Vector3& target : {Vector3{0, 10, 0}, Vector3{0, -10, 0}}) {
    eye.LookAt(target);
    const Quaternion q = eye.rotation();
    ASSERT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    // eye sits at the origin, so the normalized target is itself the wanted direction.
    ExpectVectorNear(eye.forward(), glm::normalize(target));
  }
  const Quaternion before = eye.rotation();
  eye.LookAt(eye.position());  // no direction: nothing changes
  ExpectSameRotation(eye.rotation(), before);
}

}  // namespace
}  // namespace hearth::engine::test
