/*
 * Checks the members that scripts see on components and behaviours, using a camera as the example.
 * The fixture rebuilds the scene around each case, so a case may disable the camera or deactivate
 * its object without affecting the next.
 */
#include "engine/camera.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

class LuaPlatformComponentTest : public PlatformTest {
 protected:
  // A fresh camera on a fresh object for every case.
  void Rebuild() {
    // Old roots go first, so one tagged object is left and cam never refers to a camera from an
    // earlier case.
    for (engine::SceneObject* root : engine().active_scene().GetRootGameObjects()) {
      engine().Destroy(*root, true);
    }
    auto& object = engine().CreateObject("Eye");
    object.set_tag("MainCamera");
    SetGlobal("cam", &object.AddComponent<engine::Camera>());
  }
  // Hides the base version of the same name and passes it Rebuild as a callback, so the tests
  // below get a fresh camera without asking.
  void ExpectCases(std::span<const Case> cases) {
    PlatformTest::ExpectCases(cases, [this] { Rebuild(); });
  }
};

TEST_F(LuaPlatformComponentTest, ComponentsAndBehaviours) {
  static constexpr Case kCases[] = {
      {"sceneObject", "return cam.sceneObject.name", "Eye"},
      {"transform", "return rawequal(cam.transform, cam.sceneObject.transform)", "true"},
      {"name", "return cam.name", "Eye"},
      {"tag", "return cam.tag .. ' ' .. tostring(cam:CompareTag('MainCamera'))", "MainCamera true"},
      {"enabled", "return cam.enabled and cam.isActiveAndEnabled", "true"},
      {"disabled", "cam.enabled = false return cam.isActiveAndEnabled", "false"},
      {"inactive object",
       "cam.sceneObject:SetActive(false) return cam.enabled and not "
       "cam.isActiveAndEnabled",
       "true"},
      {"inherited members",
       "return cam:GetInstanceID() == cam:GetInstanceID() and "
       "not cam:IsNull()",
       "true"},
      {"read-only", "return pcall(function() cam.isActiveAndEnabled = true end)", "false"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing
