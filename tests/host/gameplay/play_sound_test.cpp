// PlaySound through the real host: the delayed play after each enabling on the engine's fixed
// clock, the sound manager it plays through (ClientApp.Sound, muted audio), the entity binding
// and what destroying it does to its sound; scripts reach its fields and deleyPlay.
#include "host/gameplay/play_sound.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/files.h"
#include "engine/object_template.h"
#include "framework/entity/entity.h"
#include "framework/sound/sound_component.h"
#include "host/app/client_app.h"
#include "host/script_test.h"
#include "support/test_sounds.h"

namespace hearth {
namespace {

// An exact binary step: half a second is four frames.
constexpr double kStep = 0.125;

// Plays a generated click.wav, written to a temporary content folder, through the muted sound
// manager and follows it by the id that PlaySound stores. That id is 0 until the first play and is
// replaced by later ones. Loading takes further frames, so tests wait for the asset before asking
// whether a sound is playing. The clock step of 0.125 s makes the delays exact frame counts.
class PlaySoundTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot(kStep);
    engine::Audio::Of(*engine_).Configure({.muted = true});
    ReadContentFrom(tree_.path());
    engine::WriteFileAtomic(tree_.path() / "Assets/Game/BuildResources/Media/click.wav",
                            engine::ToString(hearth::testing::SquareWav(2, 1, 8000)));
    sound_ = ClientApp::Get<framework::SoundComponent>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use sound_
    // without checking it.
    ASSERT_NE(sound_, nullptr);
  }
  // The sound loops, so it cannot simply run out before a test checks it. When bind is true, the
  // Entity is added after instantiation but before any frame runs.
  PlaySound& Make(float delay, bool bind, bool active = true) {
    auto t = engine::ObjectTemplate::Parse(
        R"({"name": "Bell", "active": )" + std::string(active ? "true" : "false") +
            R"(, "components": [{"type": "PlaySound", "AudioName": "click.wav",
            "Group": "Effects", "DeleyTime": )" +
            std::to_string(delay) + R"(, "IsLoop": true, "IsBindEntity": )" +
            (bind ? "true" : "false") + "}]}",
        "bell.template", engine_->factories(), engine_->layers());
    engine::SceneObject& object = t->Instantiate(*engine_);
    if (bind) object.AddComponent<framework::Entity>();
    return *object.GetComponent<PlaySound>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  // Accepts a sound that is still loading, for checks made right after a play call.
  bool Heard(int id) { return sound_->IsLoadingSound(id) || sound_->IsPlayingSound(id); }
  void Loaded(int id) {
    RunUntil([&] { return !sound_->IsLoadingSound(id); }, "the sound's asset");
  }

  hearth::testing::TempDir tree_;
  framework::SoundComponent* sound_ = nullptr;
};

TEST_F(PlaySoundTest, PlaysHalfASecondAfterEachEnabling) {
  // Created inactive, so the delay is counted from SetActive rather than from creation.
  PlaySound& bell = Make(0.5f, false, false);
  bell.scene_object().SetActive(true);
  Frames(3);
  EXPECT_EQ(bell.id, 0) << "0.375 s after enabling";
  Frames(1);
  const int first = bell.id;
  ASSERT_NE(first, 0) << "0.5 s after enabling";
  Loaded(first);
  EXPECT_TRUE(sound_->IsPlayingSound(first));
  EXPECT_EQ(sound_->GroupOfSound(first)->Name(), "Effects");

  bell.scene_object().SetActive(false);
  bell.scene_object().SetActive(true);
  // The id still holds the first sound here; only the fourth frame, 4 x 0.125 = 0.5 s, replaces
  // it.
  Frames(3);
  EXPECT_EQ(bell.id, first) << "the second enabling waits its own half second";
  Frames(1);
  EXPECT_NE(bell.id, first);
  EXPECT_NE(bell.id, 0);
}

TEST_F(PlaySoundTest, DestroyingABoundPlaySoundStopsItsSoundAndAnUnboundOneDoesNot) {
  PlaySound& bound = Make(0, true);
  PlaySound& free = Make(0, false);
  // With no delay, one frame is enough for both to have started.
  Frames(1);
  const int bound_id = bound.id, free_id = free.id;
  ASSERT_TRUE(bound_id != 0 && free_id != 0);
  Loaded(bound_id);
  Loaded(free_id);
  ASSERT_TRUE(sound_->IsPlayingSound(bound_id) && sound_->IsPlayingSound(free_id));
  // The checks follow with no frame in between, so the bound sound must stop during the destroy
  // call itself.
  engine_->Destroy(bound.scene_object(), true);
  engine_->Destroy(free.scene_object(), true);
  EXPECT_FALSE(sound_->IsPlayingSound(bound_id));
  EXPECT_TRUE(sound_->IsPlayingSound(free_id));
}

TEST_F(PlaySoundTest, ScriptsSetItsFieldsAndPlayItNow) {
  // A delay of 100 s is 800 frames, far beyond this test, so the ids seen here come from the
  // direct deleyPlay calls.
  PlaySound& bell = Make(100, false);
  L().SetGlobal("bell", &bell);
  Exec("bell.AudioName = 'click.wav' bell.Group = 'Effects' bell.IsLoop = false bell:deleyPlay()");
  EXPECT_NE(bell.id, 0);
  EXPECT_EQ(Eval<int>("return bell.id"), bell.id);
  EXPECT_TRUE(Heard(bell.id));
  // An unknown group leaves no sound loading or playing under the stored id, and the failure shows
  // up in the log instead of as a script error.
  Exec("bell.Group = 'Nowhere' bell:deleyPlay()");
  EXPECT_FALSE(Heard(bell.id));
  Frames(2);
  EXPECT_TRUE(Logged("sound group 'Nowhere' does not exist"));
}

}  // namespace
}  // namespace hearth
