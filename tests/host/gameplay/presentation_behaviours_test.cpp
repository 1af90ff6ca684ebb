// The small presentation behaviours on template-made objects: the planar shadow's material
// values, model turning (on its own and by a pointer drag across its collider), the animator
// reset on disable, and clip-start reports through a Lua callback.
#include "host/gameplay/presentation_behaviours.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_json.h"
#include "engine/animation/animator.h"
#include "engine/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "gameplay_test.h"

namespace hearth {
namespace {

using PresentationTest = testing::GameplayTest;

// Two children share one material asset, one active and one not, so the list size shows which
// renderers were collected, and reading through body's own renderer shows which material was
// written.
TEST_F(PresentationTest, PlayerShadowFeedsTheSkinnedMaterialsOfActiveChildren) {
  engine::Shader& shader = engine_->shaders().Define(
      "Test/Shadow",
      {{PlayerShadow::kWorldPos, engine::ShaderPropertyType::Vector, engine::Vector4(0)},
       {PlayerShadow::kProjDir, engine::ShaderPropertyType::Vector, engine::Vector4(0)},
       {PlayerShadow::kPlane, engine::ShaderPropertyType::Vector, engine::Vector4(0)},
       {PlayerShadow::kFadeParams, engine::ShaderPropertyType::Vector, engine::Vector4(0)},
       {PlayerShadow::kFalloff, engine::ShaderPropertyType::Float, 0.0f}});
  // A turn of 90 degrees about x takes the forward axis from (0, 0, 1) to (0, -1, 0), which is
  // where the projection direction's y of -1 comes from.
  engine::SceneObject& sun = Make(R"({"name": "Sun", "rotation": [90, 0, 0]})");
  engine::SceneObject& hero = engine_->CreateObject("Hero");
  hero.transform().set_position({3, 0, 4});
  auto shared = std::make_shared<engine::Material>(&shader);
  engine::SceneObject& body = engine_->CreateObject("Body", &hero.transform());
  body.AddComponent<engine::SkinnedMeshRenderer>().set_sharedMaterial(shared);
  engine::SceneObject& hidden = engine_->CreateObject("Cape", &hero.transform());
  hidden.AddComponent<engine::SkinnedMeshRenderer>().set_sharedMaterial(shared);
  // The cape has to be inactive before PlayerShadow is added, because the material list is checked
  // right after AddComponent, with no frame in between.
  hidden.SetActive(false);
  auto& shadow = hero.AddComponent<PlayerShadow>();
  // The light is set after the component exists but before the first frame, and the values it
  // feeds are read only after that frame.
  shadow.mLight = engine::Handle<engine::SceneObject>(&sun);
  ASSERT_EQ(shadow.mMatList.size(), 1u);  // the active child's own instance only
  Frames(1);
  auto material = body.GetComponent<engine::SkinnedMeshRenderer>()->material();
  // The hero's position fills x, y and z, and w stays 0.
  EXPECT_EQ(material->GetVector(PlayerShadow::kWorldPos), engine::Vector4(3, 0, 4, 0));
  const engine::Vector4 dir = material->GetVector(PlayerShadow::kProjDir);
  EXPECT_NEAR(dir.y, -1, 1e-5);  // the sun looks straight down
  EXPECT_EQ(material->GetVector(PlayerShadow::kPlane), engine::Vector4(0, 1, 0, 0.1f));
  EXPECT_EQ(material->GetVector(PlayerShadow::kFadeParams), engine::Vector4(0, 1.5f, 0.7f, 0));
  EXPECT_FLOAT_EQ(material->GetFloat(PlayerShadow::kFalloff), 1.35f);
  EXPECT_EQ(shared->GetFloat(PlayerShadow::kFalloff), 0);  // the shared material is left alone
  engine_->Destroy(body, true);                            // a material that went away is skipped
  Frames(1);
}

// The automatic turn comes first, then three pointer cases: a press beside the collider, a press
// on it, and a component disabled while the button is still down.
TEST_F(PresentationTest, RotateAnimTurnsOnItsOwnAndFollowsADragAcrossItsCollider) {
  // At 800 by 600 the point (400, 300) is the middle of the screen. The camera looks from z = -10
  // at the origin, where the two-unit box sits, so that point hits the model and (20, 20) near a
  // corner misses it.
  engine_->screen().SetSize(800, 600);
  Make(R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera"}]})");
  engine::SceneObject& model = Make(R"({"name": "Model", "components": [
      {"type": "BoxCollider", "size": [2, 2, 2]},
      {"type": "RotateAnim", "Speed": [0, 10, 0], "IsAuto": true}]})");
  auto* rotate = model.GetComponent<RotateAnim>();
  Frames(5);
  // Five frames of 0.02 s at 10 degrees per second make 1 degree.
  EXPECT_NEAR(model.transform().eulerAngles().y, 5 * 10 * 0.02f, 1e-3);

  // With the automatic turn off, a change from here on can come only from the pointer.
  rotate->IsAuto = false;
  const float before = model.transform().eulerAngles().y;
  // A drag that begins beside the model turns nothing.
  engine_->input().InjectMouseButton(0, true);
  // The press and this position are both injected before the frame runs, so the frame that sees
  // the press sees the pointer at (20, 20), off the model.
  engine_->input().InjectMousePosition({20, 20});
  Frames(1);
  engine_->input().InjectMousePosition({60, 20});
  Frames(1);
  EXPECT_NEAR(model.transform().eulerAngles().y, before, 1e-4);
  // The button needs a frame in the released state, or the next press would not count as the start
  // of a new drag.
  engine_->input().InjectMouseButton(0, false);
  Frames(1);
  // One that begins on it does: y -= "Mouse X" x Speed.y.
  engine_->input().InjectMousePosition({400, 300});
  // The pointer jumps from (60, 20) to (400, 300) in the same frame as this press. The angle
  // checked below holds only the ten pixels that follow, so the jump itself must not turn the
  // model.
  engine_->input().InjectMouseButton(0, true);
  Frames(1);
  EXPECT_TRUE(rotate->dragging());
  engine_->input().InjectMousePosition({410, 300});
  Frames(1);
  const float axis = 10 * 0.1f;  // ten pixels of "Mouse X"
  // The angle goes from 1 to 1 - 1 x 10 = -9 degrees, which may be read back as 351. The remainder
  // folds whole turns away, so 351 - (-9) = 360 counts as 0.
  EXPECT_NEAR(std::remainder(model.transform().eulerAngles().y - (before - axis * 10), 360.0f), 0,
              1e-3);
  // The button is still held and the pointer moves ten more pixels, so an unchanged angle shows
  // that disabling stops a drag in progress.
  rotate->set_enabled(false);
  engine_->input().InjectMousePosition({420, 300});
  Frames(1);
  EXPECT_NEAR(std::remainder(model.transform().eulerAngles().y - (before - axis * 10), 360.0f), 0,
              1e-3);
}

// The idle clip lifts y from 0 to 5 over its one second, so height tells how far it has played,
// and it brings an event of its own for the callback test to see replaced. The attack clip has
// neither curves nor events.
constexpr const char* kTwoClipController = R"({"states": [
    {"name": "idle", "clip": {"name": "idle", "length": 1, "loop": true,
      "curves": [{"path": "", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 5, 0]]]}],
      "events": [{"time": 0.5, "functionName": "AnimeCallBack"}]}},
    {"name": "attack", "clip": {"name": "attack", "length": 1}}]})";

TEST_F(PresentationTest, ActiveRePlayAnimStartsTheNextActivationFromTheFirstFrame) {
  engine::SceneObject& hero = Make(std::string(R"({"name": "Hero", "components": [
      {"type": "Animator", "controller": )") +
                                   kTwoClipController + R"(},
      {"type": "ActiveRePlayAnim"}]})");
  auto* replay = hero.GetComponent<ActiveRePlayAnim>();
  // Ten frames of 0.02 s take idle 0.2 s into its one-second clip, well off the first key, so the
  // y of 0 after SetActive(false) can only come from a reset.
  Frames(10);
  EXPECT_EQ(replay->first_animationName, "idle");
  EXPECT_GT(hero.transform().localPosition().y, 0.5f);
  hero.SetActive(false);
  EXPECT_EQ(hero.transform().localPosition().y, 0);  // posed at the first frame at once
  hero.SetActive(true);
  // Read before another frame runs, so the state time is the one the activation itself left
  // behind.
  EXPECT_NEAR(hero.GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime,
              0, 1e-6);
}

TEST_F(PresentationTest, AnimationCallBackReportsEachClipStartToTheScript) {
  auto make_hero = [&](const std::string& name) -> engine::SceneObject& {
    return Make(R"({"name": ")" + name + R"(", "components": [
        {"type": "Animator", "controller": )" +
                kTwoClipController + R"(},
        {"type": "AnimationCallBack"}]})");
  };
  engine::SceneObject& hero = make_hero("Hero");
  L().SetGlobal("hero", &hero);
  Exec(R"(
    starts = {}
    hero:GetComponent("AnimationCallBack").animStartCallback = function(obj, clip)
      starts[#starts + 1] = obj.name .. ":" .. clip
    end
  )");
  // The clips are read back through the running animator, after AnimationCallBack has put its own
  // start event on them.
  const auto clips =
      hero.GetComponent<engine::Animator>()->runtimeAnimatorController()->animationClips();
  for (const auto& clip : clips) {
    // A fatal check, because the next lines index the first event. The event carries the clip's
    // name as its string parameter, which is how the callback learns what started.
    ASSERT_EQ(clip->events().size(), 1u) << clip->name();  // the idle clip's own event is gone
    EXPECT_EQ(clip->events()[0].functionName, "OnAnimStart");
    EXPECT_EQ(clip->events()[0].stringParameter, clip->name());
  }
  // Sixty frames make 1.2 s, past the end of the one-second clip, so idle starts at 0 s and again
  // at 1 s.
  Frames(60);  // idle loops: a start each pass
  EXPECT_EQ(Eval<std::string>("return starts[1]"), "Hero:idle");
  EXPECT_GE(Eval<int>("return #starts"), 2);
  // Clearing the list and calling Play in one chunk leaves no frame between them, so the first
  // entry afterwards belongs to attack.
  Exec("starts = {} hero:GetComponent('Animator'):Play('attack')");
  Frames(1);
  EXPECT_EQ(Eval<std::string>("return starts[1]"), "Hero:attack");
  // A failing callback is reported, and the animator goes on.
  Exec("hero:GetComponent('AnimationCallBack').animStartCallback = function() error('boom') end");
  // Starting idle again triggers a start report, and with it the callback that raises.
  Exec("hero:GetComponent('Animator'):Play('idle')");
  Frames(1);
  EXPECT_TRUE(Logged("boom"));
  // Assigning nil removes the callback. The closing 60 frames carry idle over another loop start
  // with nothing to call.
  Exec("hero:GetComponent('AnimationCallBack').animStartCallback = nil");
  EXPECT_TRUE(Eval<bool>("return hero:GetComponent('AnimationCallBack').animStartCallback == nil"));
  Frames(60);
}

}  // namespace
}  // namespace hearth
