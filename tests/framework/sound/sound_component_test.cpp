// The sound manager with a real engine (muted audio, so sounds keep time on the engine's clock),
// the event bus, the resource manager in editor mode over a temporary tree and the entity manager.
#include "framework/sound/sound_component.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/object_template.h"
#include "engine/transform.h"
#include "framework/entity/entity_test_world.h"
#include "support/test_sounds.h"

namespace hearth::framework::testing {
namespace {

using hearth::testing::SquareWav;

// Plays short generated WAV files through the sound manager and follows each by the serial id that
// playing it returns. The fixture subscribes to the success and failure events and records them as
// text, so tests can compare a whole outcome at once. Playing returns before the asset is loaded;
// tests therefore settle the world first, then look at the agent's audio source, the group and the
// asset's reference count. Ends, stops and replacements are expected to bring that count back to
// zero.
const std::string kMedia = "Assets/Game/BuildResources/Media/";

class SoundWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Audio::Of(world_.engine()).Configure({.muted = true});
    sounds_ = &world_.world().Add<SoundComponent>();
    world_.world().object().GetComponent<EventComponent>()->Subscribe(
        PlaySoundSuccessEventArgs::EventId(),
        EventHandler([this](engine::Object*, GameEventArgs& a) {
          auto& e = static_cast<PlaySoundSuccessEventArgs&>(a);
          events_.push_back("played:" + std::to_string(e.SerialId) + ":" + e.SoundAssetName + ":" +
                            e.SoundGroupName + ":" + TextOf(e.UserData));
        }));
    // Failure lines carry the numeric error code as an extra part before the user data. The
    // message goes to a separate list that successes do not touch, so positions in the two lists
    // match only when there are failures alone.
    world_.world().object().GetComponent<EventComponent>()->Subscribe(
        PlaySoundFailureEventArgs::EventId(),
        EventHandler([this](engine::Object*, GameEventArgs& a) {
          auto& e = static_cast<PlaySoundFailureEventArgs&>(a);
          events_.push_back("failed:" + std::to_string(e.SerialId) + ":" + e.SoundAssetName + ":" +
                            e.SoundGroupName + ":" + std::to_string(e.ErrorCode) + ":" +
                            TextOf(e.UserData));
          messages_.push_back(e.ErrorMessage);
        }));
  }

  std::string Write(const std::string& file, const engine::Bytes& bytes) {
    engine::WriteFileAtomic(world_.tree() / (kMedia + file), engine::ToString(bytes));
    return kMedia + file;
  }
  std::string Sound(const std::string& file, double seconds = 1) {
    return Write(file, SquareWav(seconds, 1, 8000));
  }
  // The user data is fixed, which is why the expected events end in ud. The returned id is valid
  // at once, even while the sound is loading.
  int Play(const std::string& asset, const std::string& group, PlaySoundParams params = {},
           SoundBinding bind = {}) {
    return sounds_->PlaySound(asset, group, params, bind, std::string("ud"));
  }
  // Until nothing is loading and the bus has dispatched the outcome.
  void Settle() {
    // Both conditions are needed: an asset may have arrived while the manager still has the sound
    // listed as loading. The result of the wait is dropped, so a timeout shows only in the checks
    // that follow.
    world_.RunUntil([&] {
      return world_.resources().pending_load_count() == 0 &&
             sounds_->GetAllLoadingSoundSerialIds().empty();
    });
  }
  int References(const std::string& asset) { return world_.resources().ReferenceCount(asset); }
  // Finds the agent that carries this serial id within the sound's group. The id must belong to a
  // sound that has a group, because the group is used without a null check.
  engine::AudioSource& SourceOf(int serial) {
    for (auto& agent : sounds_->GroupOfSound(serial)->agents()) {
      if (agent.serial_id == serial) return *agent.source;
    }
    throw std::runtime_error("no such sound");
  }

  EntityTestWorld world_;
  SoundComponent* sounds_ = nullptr;
  std::vector<std::string> events_;
  std::vector<std::string> messages_;
};

TEST_F(SoundWorld, PlaysAnAssetHoldsItWhilePlayingAndGivesItBackAtTheEnd) {
  ASSERT_TRUE(sounds_->AddSoundGroup("Effects", 2));
  // A group name can be added only once; the second attempt returns false.
  EXPECT_FALSE(sounds_->AddSoundGroup("Effects", 1));
  const std::string click = Sound("click.wav", 0.35);
  const int id = Play(click, "Effects");
  EXPECT_TRUE(sounds_->IsLoadingSound(id));
  Settle();
  EXPECT_EQ(events_,
            std::vector<std::string>{"played:" + std::to_string(id) + ":" + click + ":Effects:ud"});
  EXPECT_TRUE(sounds_->IsPlayingSound(id));
  EXPECT_FALSE(sounds_->IsLoadingSound(id));
  EXPECT_EQ(References(click), 1);
  EXPECT_TRUE(SourceOf(id).isPlaying());
  world_.world().RunFrames(5);  // 0.5 s > 0.35 s
  EXPECT_FALSE(sounds_->IsPlayingSound(id));
  EXPECT_EQ(References(click), 0);
}

TEST_F(SoundWorld, FailuresNameTheirReason) {
  sounds_->AddSoundGroup("Effects", 1);
  sounds_->AddSoundGroup("Silent", 0);
  const std::string ok = Sound("ok.wav");
  engine::Bytes damaged = SquareWav(0.5);
  // A third of a WAV file still begins like one but ends too early, so it fails while loading. The
  // text file differs: it loads as an asset and is refused only when it is to be played.
  damaged.resize(damaged.size() / 3);
  const std::string broken = Write("broken.wav", damaged);
  const std::string text = Write("notes.txt", engine::ToBytes("not a sound"));
  struct Case {
    const char* name;
    std::string asset, group;
    PlaySoundErrorCode code;
    std::string says;
  } cases[] = {
      {"group missing", ok, "Music", PlaySoundErrorCode::SoundGroupNotExist, "'Music'"},
      {"group without agents", ok, "Silent", PlaySoundErrorCode::SoundGroupHasNoAgent, "agent"},
      {"asset missing", kMedia + "gone.wav", "Effects", PlaySoundErrorCode::LoadAssetFailure,
       kMedia + "gone.wav"},
      {"damaged file", broken, "Effects", PlaySoundErrorCode::LoadAssetFailure, "damaged WAV file"},
      {"not a sound", text, "Effects", PlaySoundErrorCode::SetSoundAssetFailure, "not a sound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so that exactly one event and its message remain, and index 0 belongs
    // to this case.
    events_.clear();
    messages_.clear();
    const int id = Play(c.asset, c.group);
    Settle();
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0], "failed:" + std::to_string(id) + ":" + c.asset + ":" + c.group + ":" +
                              std::to_string(static_cast<int>(c.code)) + ":ud");
    EXPECT_NE(messages_[0].find(c.says), std::string::npos) << messages_[0];
    EXPECT_FALSE(sounds_->IsPlayingSound(id));
  }
  EXPECT_NE(messages_.empty() ? std::string() : messages_.back(), "");
  EXPECT_EQ(References(text), 0) << "a refused asset is given back";
}

TEST_F(SoundWorld, FullGroupReplacesItsLowestPriorityOrIgnoresTheNewSound) {
  // Looping, so none ends while the next loads.
  sounds_->AddSoundGroup("Voice", 2);
  const std::string a = Sound("a.wav"), b = Sound("b.wav"), c = Sound("c.wav"), d = Sound("d.wav");
  // Priorities 1 and 5 fill both agents. The third sound, at 3, pushes out the 1 and leaves 5 and
  // 3.
  const int low = Play(a, "Voice", {.Loop = true, .Priority = 1});
  const int high = Play(b, "Voice", {.Loop = true, .Priority = 5});
  Settle();
  const int middle = Play(c, "Voice", {.Loop = true, .Priority = 3});
  Settle();
  EXPECT_FALSE(sounds_->IsPlayingSound(low)) << "the lowest priority gives way";
  EXPECT_EQ(References(a), 0);
  EXPECT_TRUE(sounds_->IsPlayingSound(high));
  EXPECT_TRUE(sounds_->IsPlayingSound(middle));
  events_.clear();
  // Priority 2 is below both 5 and 3, so nothing gives way and the new sound fails. Its asset had
  // been loaded by then and must be returned.
  const int ignored = Play(d, "Voice", {.Loop = true, .Priority = 2});
  Settle();
  EXPECT_EQ(events_, std::vector<std::string>{"failed:" + std::to_string(ignored) + ":" + d +
                                              ":Voice:4:ud"});
  EXPECT_EQ(References(d), 0);
  // Equal priority replaces, unless the group avoids it.
  const int equal = Play(d, "Voice", {.Loop = true, .Priority = 3});
  Settle();
  EXPECT_TRUE(sounds_->IsPlayingSound(equal));
  EXPECT_FALSE(sounds_->IsPlayingSound(middle));
  sounds_->GetSoundGroup("Voice")->AvoidBeingReplacedBySamePriority = true;
  const int refused = Play(c, "Voice", {.Loop = true, .Priority = 3});
  Settle();
  EXPECT_FALSE(sounds_->IsPlayingSound(refused));
  EXPECT_EQ(sounds_->GetSoundGroup("Voice")->PlayingCount(), 2);
}

TEST_F(SoundWorld, StopByIdPlayingOrLoadingAndStopAll) {
  sounds_->AddSoundGroup("Effects", 3);
  const std::string a = Sound("a.wav"), b = Sound("b.wav");
  const int first = Play(a, "Effects", {.Loop = true});
  const int second = Play(b, "Effects", {.Loop = true});
  Settle();
  EXPECT_TRUE(sounds_->StopSound(first));
  EXPECT_FALSE(sounds_->IsPlayingSound(first));
  EXPECT_TRUE(sounds_->IsPlayingSound(second));
  EXPECT_EQ(References(a), 0);
  EXPECT_FALSE(sounds_->StopSound(first)) << "already stopped";
  EXPECT_FALSE(sounds_->StopSound(12345));
  // Stopped while loading: no event, and its asset goes back when it arrives.
  events_.clear();
  const int loading = Play(a, "Effects");
  // Stopping works on a loading sound too and returns true. The asset load itself still runs to
  // its end, so the reference count is checked only after settling.
  EXPECT_TRUE(sounds_->StopSound(loading));
  Settle();
  // Extra frames give a late event the chance to appear before the list is checked for being
  // empty.
  world_.world().RunFrames(2);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(References(a), 0);
  sounds_->StopAllLoadedSounds();
  EXPECT_FALSE(sounds_->IsPlayingSound(second));
  EXPECT_EQ(References(b), 0);
}

TEST_F(SoundWorld, PausedSoundKeepsItsPlaceAndResumes) {
  sounds_->AddSoundGroup("Music", 1);
  const int id = Play(Sound("song.wav", 0.5), "Music", {.Time = 0.1f});
  Settle();
  // The sound starts at 0.1 s of its 0.5 s, so at most 0.4 s is left to play when it is paused.
  const float at = SourceOf(id).time();
  EXPECT_GE(at, 0.1f);
  EXPECT_TRUE(sounds_->PauseSound(id));
  world_.world().RunFrames(10);  // a second: the sound would have ended
  // A paused sound still counts as playing and keeps its agent.
  EXPECT_TRUE(sounds_->IsPlayingSound(id));
  EXPECT_FLOAT_EQ(SourceOf(id).time(), at);
  EXPECT_TRUE(sounds_->ResumeSound(id));
  world_.world().RunFrames(1);
  EXPECT_GT(SourceOf(id).time(), at);
  // With the frame above, this makes six frames, or 0.6 s, after resuming; that is more than the
  // remainder, so the sound ends and can no longer be paused.
  world_.world().RunFrames(5);
  EXPECT_FALSE(sounds_->IsPlayingSound(id));
  EXPECT_FALSE(sounds_->PauseSound(id));
}

TEST_F(SoundWorld, BoundSoundFollowsItsEntityAndStopsWhenTheEntityHides) {
  world_.entities().AddEntityGroup("Monsters", 60, 8, 60, 0);
  world_.WriteEntity("Bat");
  world_.Show(7, "Bat", "Monsters");
  world_.Settle();
  Entity* bat = world_.entities().GetEntity(7);
  ASSERT_NE(bat, nullptr);
  bat->transform().set_position({3, 4, 5});
  sounds_->AddSoundGroup("Effects", 2);
  const std::string wings = Sound("wings.wav");
  const int bound = Play(wings, "Effects", {.Loop = true}, {.entity = bat});
  const int free = Play(Sound("wind.wav"), "Effects", {.Loop = true});
  Settle();
  ASSERT_TRUE(sounds_->IsPlayingSound(bound));
  // The source is already at the entity's position when the sound starts. Later moves are picked
  // up as frames run, hence the single frame before the next check.
  EXPECT_EQ(SourceOf(bound).transform().position(), (engine::Vector3{3, 4, 5}));
  bat->transform().set_position({6, 0, 0});
  world_.world().RunFrames(1);
  EXPECT_EQ(SourceOf(bound).transform().position(), (engine::Vector3{6, 0, 0}));
  world_.entities().HideEntity(7);
  world_.world().RunFrames(1);
  // Hiding the entity ends even a looping sound, which would never end by itself, and its asset is
  // given back.
  EXPECT_FALSE(sounds_->IsPlayingSound(bound));
  EXPECT_EQ(References(wings), 0);
  EXPECT_TRUE(sounds_->IsPlayingSound(free)) << "an unbound sound plays on";
}

TEST_F(SoundWorld, BoundSoundStopsWhenItsObjectHidesOrGoes) {
  sounds_->AddSoundGroup("Effects", 2);
  engine::SceneObject& torch = world_.engine().CreateObject("Torch");
  engine::SceneObject& lamp = world_.engine().CreateObject("Lamp");
  const int hidden = Play(Sound("fire.wav"), "Effects", {.Loop = true}, {.object = &torch});
  const int gone = Play(Sound("hum.wav"), "Effects", {.Loop = true}, {.object = &lamp});
  Settle();
  ASSERT_TRUE(sounds_->IsPlayingSound(hidden) && sounds_->IsPlayingSound(gone));
  // The two ways of losing the object are tried together: the torch still exists but is inactive,
  // while the lamp is destroyed and its reference must not be used again.
  torch.SetActive(false);
  world_.engine().Destroy(lamp, true);
  world_.world().RunFrames(1);
  EXPECT_FALSE(sounds_->IsPlayingSound(hidden));
  EXPECT_FALSE(sounds_->IsPlayingSound(gone));
}

TEST_F(SoundWorld, GroupVolumeAndMuteReachItsSounds) {
  sounds_->AddSoundGroup("Music", false, false, 0.5f, 1);
  const int id = Play(Sound("song.wav"), "Music", {.Loop = true, .VolumeInSoundGroup = 0.5f});
  Settle();
  // The source's volume is the product of group and sound: 0.5 times 0.5 is 0.25. With the group
  // raised to 1 below it becomes 0.5, and the mute set in between does not alter that.
  EXPECT_FLOAT_EQ(SourceOf(id).volume(), 0.25f);
  sounds_->GetSoundGroup("Music")->SetMute(true);
  EXPECT_TRUE(SourceOf(id).mute());
  sounds_->GetSoundGroup("Music")->SetVolume(1);
  EXPECT_FLOAT_EQ(SourceOf(id).volume(), 0.5f);
}

TEST_F(SoundWorld, GroupsComeFromTheTemplateField) {
  // An entry is a group name with an optional agent count after a colon: UI:4 makes four agents
  // and Music alone makes one. A count that is not a number creates no group and is logged with
  // the entry's text, while the other entries still take effect.
  auto t = engine::ObjectTemplate::Parse(
      R"({"name": "Sound", "components": [{"type": "SoundComponent",
          "m_SoundGroups": ["UI:4", "Music", "Bad:x"]}]})",
      "sound.template", world_.engine().factories(), world_.engine().layers());
  auto* made = t->Instantiate(world_.engine()).GetComponent<SoundComponent>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetSoundGroup("UI")->SoundAgentCount(), 4);
  EXPECT_EQ(made->GetSoundGroup("Music")->SoundAgentCount(), 1);
  EXPECT_FALSE(made->HasSoundGroup("Bad"));
  EXPECT_TRUE(world_.world().log().Contains("'Bad:x'"));
}

}  // namespace
}  // namespace hearth::framework::testing
