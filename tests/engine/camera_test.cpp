/*
 * Checks which camera counts as the main one and how points and rays convert between the world and
 * a 1280 by 720 screen, where z is the depth along the camera's axis. Cameras come from one helper
 * on the shared engine fixture. The conversion tests run once in perspective and once in
 * orthographic view, from the same tilted pose, so that a swapped axis or a wrong sign can't
 * cancel out. No frame is run here: the camera has to answer correctly straight after a property
 * or the screen size changes.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

void ExpectNear(Vector3 actual, Vector3 expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

class CameraTest : public EngineTest {
 protected:
  Camera& MakeCamera(const std::string& name, const std::string& tag = "MainCamera") {
    SceneObject& object = engine().CreateObject(name);
    object.set_tag(tag);
    return object.AddComponent<Camera>();
  }
};

// Disabled cameras and those on inactive objects are passed over, as is the untagged one, although
// all of them were created before the expected camera.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(engine()), nullptr);
  MakeCamera("ui", "Untagged");
  Camera& disabled = MakeCamera("disabled");
  disabled.set_enabled(false);
  Camera& inactive = MakeCamera("inactive");
  inactive.scene_object().SetActive(false);
  Camera& first = MakeCamera("first");
  Camera& second = MakeCamera("second");
  EXPECT_EQ(Camera::main(engine()), &first);

  // Creation order decides, not the moment of enabling: this camera was made before `first`, so it
  // takes over once it is enabled again.
  disabled.set_enabled(true);
  EXPECT_EQ(Camera::main(engine()), &disabled);
  engine().Destroy(disabled.scene_object());  // pending destruction already counts as gone
  EXPECT_EQ(Camera::main(engine()), &first);
  engine().Destroy(first.scene_object(), true);
  EXPECT_EQ(Camera::main(engine()), &second);
}

struct ProjectionCase {
  const char* name;
  bool orthographic;
};

class CameraProjectionTest : public CameraTest,
                             public ::testing::WithParamInterface<ProjectionCase> {
 protected:
  // Position and all three angles are non-zero, so a conversion that drops the translation or one
  // of the rotations can't pass. Both sizes are set, whichever projection the case uses.
  Camera& Placed() {
    Camera& camera = MakeCamera("camera");
    camera.orthographic = GetParam().orthographic;
    camera.orthographicSize = 4;
    camera.fieldOfView = 50;
    camera.transform().set_position({3, -2, 7});
    camera.transform().set_eulerAngles({20, 130, 10});
    return camera;
  }
};

TEST_P(CameraProjectionTest, ScreenAndWorldPointsRoundTrip) {
  Camera& camera = Placed();
  const Vector3 screen_points[] = {
      {640, 360, 10}, {0, 0, 1}, {1280, 720, 50}, {100, 600, 0.5f}, {1000, 20, 300}};
  for (const Vector3& s : screen_points) {
    SCOPED_TRACE(::testing::Message() << s.x << "," << s.y << "," << s.z);
    const Vector3 world = camera.ScreenToWorldPoint(s);
    // The tolerance grows with depth: 0.02 up to depth 10, then 0.1 at 50 and 0.6 at 300.
    ExpectNear(camera.WorldToScreenPoint(world), s, 2e-2f * std::max(1.0f, s.z / 10));
  }
  const Vector3 world{1, 1, 1};
  ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world, 1e-3f);
}

TEST_P(CameraProjectionTest, ScreenCentreLiesOnTheForwardAxis) {
  Camera& camera = Placed();
  const Transform& t = camera.transform();
  const Vector3 ahead = t.position() + t.forward() * 12.0f;
  ExpectNear(camera.WorldToScreenPoint(ahead), {640, 360, 12}, 1e-2f);
  // Right and up of the camera are right and up on the screen.
  const Vector3 right = camera.WorldToScreenPoint(ahead + t.right());
  const Vector3 up = camera.WorldToScreenPoint(ahead + t.up());
  EXPECT_GT(right.x, 640);
  EXPECT_NEAR(right.y, 360, 1e-2f);
  EXPECT_GT(up.y, 360);
  EXPECT_NEAR(up.x, 640, 1e-2f);
}

TEST_P(CameraProjectionTest, ScreenPointToRayPassesThroughThePixelAtEveryDepth) {
  Camera& camera = Placed();
  const Vector3 forward = camera.transform().forward();
  for (const Vector2 pixel : {Vector2{640, 360}, Vector2{0, 0}, Vector2{1200, 100}}) {
    SCOPED_TRACE(::testing::Message() << pixel.x << "," << pixel.y);
    // The pixel and the depth join into one three-part screen point.
    const Ray ray = camera.ScreenPointToRay({pixel, 0});
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-4f);
    ExpectNear(ray.origin, camera.ScreenToWorldPoint({pixel, camera.nearClipPlane}), 1e-3f);
    // Follow the ray to a depth along the camera's axis; it lands on the same pixel.
    const float depth = 25;
    // The ray starts on the near plane and has length 1, so a slanted ray gains less depth than it
    // travels. With a dot product of 0.8 it must go 1.25 times the depth still to cover.
    const float along = (depth - camera.nearClipPlane) / glm::dot(ray.direction, forward);
    const Vector3 screen = camera.WorldToScreenPoint(ray.origin + ray.direction * along);
    ExpectNear(screen, {pixel, depth}, 2e-2f);
    // Orthographic rays are parallel, so even the corner pixel looks straight ahead.
    if (GetParam().orthographic) ExpectNear(ray.direction, forward, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraProjectionTest,
                         ::testing::Values(ProjectionCase{"Perspective", false},
                                           ProjectionCase{"Orthographic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ProjectionFollowsTheScreenSize) {
  Camera& camera = MakeCamera("camera");
  EXPECT_EQ(camera.pixelWidth(), 1280);
  EXPECT_EQ(camera.pixelHeight(), 720);
  EXPECT_FLOAT_EQ(camera.aspect(), 1280.0f / 720.0f);
  engine().screen().SetSize(600, 800);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.75f);
  // Orthographic: the size is half the view's height in world units.
  camera.orthographic = true;
  camera.orthographicSize = 5;
  // The camera sits unrotated at the origin, so the top right corner is half the view's size away:
  // 5 up and 5 * 0.75 = 3.75 to the right.
  ExpectNear(camera.ScreenToWorldPoint({600, 800, 1}), {3.75f, 5, 1}, 1e-4f);
}

}  // namespace
}  // namespace hearth::engine::test
