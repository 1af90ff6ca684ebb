// ObjectShake through the real host, started by scripts with PlayShake or
// EngineExtension.PlayShake on the object: the pose it shakes around and returns to, restarts,
// the still mode and inactive objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/object_template.h"
#include "engine/transform.h"
#include "host/gameplay/object_shake.h"
#include "host/script_test.h"

namespace hearth {
namespace {

// Starts shakes from Lua on a crate with a known, non-zero pose and samples its transform frame by
// frame. The second argument of PlayShake is the duration: 0.2 s is 10 frames at 0.02 s each.
// Tests therefore look at the crate during those frames and again after them, when it must be back
// at its starting pose.
class ObjectShakeLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    auto parsed = engine::ObjectTemplate::Parse(
        R"({"name": "Crate", "position": [1, 2, 3], "rotation": [0, 0, 15],
            "components": [{"type": "ObjectShake"}]})",
        "crate.template", engine_->factories(), engine_->layers());
    crate_ = &parsed->Instantiate(*engine_);
    shake_ = crate_->GetComponent<ObjectShake>();
    L().SetGlobal("crate", crate_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  // Position must match exactly. Rotation uses the absolute dot product because q and -q are the
  // same turn; the threshold allows about 0.16 degrees.
  bool AtRest() const {
    const engine::Transform& t = crate_->transform();
    return t.localPosition() == engine::Vector3(1, 2, 3) &&
           std::abs(glm::dot(t.localRotation(), shake_->orignalRotation)) > 1 - 1e-6f;
  }

  engine::SceneObject* crate_ = nullptr;
  ObjectShake* shake_ = nullptr;
};

TEST_F(ObjectShakeLuaTest, EachModeShakesForItsDurationAndReturnsToTheRememberedPose) {
  struct Case {
    int mode;
    bool moves;
    bool turns;
  };
  // The cases share one crate, so each shake must end at rest before the next begins.
  for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{3, false, false}}) {
    Exec("crate:PlayShake(" + std::to_string(c.mode) + ", 0.2, 0.5)");
    EXPECT_TRUE(shake_->isPlay);
    bool moved = false;
    bool turned = false;
    for (int i = 0; i < 5; ++i) {
      Frames(1);
      const engine::Transform& t = crate_->transform();
      // One differing frame is enough, so the flags accumulate over the 5 frames, half of the
      // shake.
      moved = moved || t.localPosition() != engine::Vector3(1, 2, 3);
      turned = turned || std::abs(glm::dot(t.localRotation(), shake_->orignalRotation)) < 1 - 1e-6f;
      EXPECT_EQ(t.localPosition().z, 3);
    }
    EXPECT_EQ(moved, c.moves) << c.mode;
    EXPECT_EQ(turned, c.turns) << c.mode;
    Frames(10);
    EXPECT_FALSE(shake_->isPlay) << c.mode;
    EXPECT_TRUE(AtRest()) << c.mode;
  }
}

TEST_F(ObjectShakeLuaTest, ASecondShakeRestartsAndTheExtensionFindsTheBehaviour) {
  Exec("EngineExtension.PlayShake(crate, 1, 0.2, 1)");
  Frames(5);
  Exec("crate:PlayShake(1, 0.2, 1)");  // restarts: runs its whole duration again
  // 5 + 6 = 11 frames exceed the first shake's 10, so isPlay is still true only because the second
  // call restarted the time.
  Frames(6);
  EXPECT_TRUE(shake_->isPlay);
  Frames(10);
  EXPECT_TRUE(AtRest());
  // A nil object is accepted without raising a script error.
  EXPECT_EQ(ErrorOf("EngineExtension.PlayShake(nil, 1, 1, 1)"), "");
}

TEST_F(ObjectShakeLuaTest, AnInactiveObjectDoesNotShake) {
  crate_->SetActive(false);
  Exec("crate:PlayShake(1, 0.2, 1)");
  EXPECT_FALSE(shake_->isPlay);
}

}  // namespace
}  // namespace hearth
