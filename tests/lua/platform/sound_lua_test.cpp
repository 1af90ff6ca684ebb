// Sounds from scripts: groups, PlaySound with PlaySoundParams and user data, the two events,
// stop/pause by serial id, and AudioSource with the AudioClip of a sound asset (muted
// audio: the engine keeps each voice's time on its clock).
#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/resource/resource_component.h"
#include "framework/sound/sound_component.h"
#include "platform_fixture.h"
#include "support/test_sounds.h"

namespace hearth::lua::platform::testing {
namespace {

// Fixture that puts an event bus, an asset loader and the sound component on one framework object
// and hands them to Lua as Event, Resource and Sound. A script's PlaySound call starts a load,
// Settle runs frames until it is over, and the Lua listeners append one line per outcome to
// `seen`, which the tests read back.
class LuaPlatformSoundTest : public PlatformTest {
 protected:
  LuaPlatformSoundTest() {
    engine::Audio::Of(engine()).Configure({.muted = true});
    engine::SceneObject& framework = engine().CreateObject("Framework");
    framework.AddComponent<framework::EventComponent>();
    auto& resources = framework.AddComponent<framework::ResourceComponent>();
    resources.m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
    // Asset paths resolve below this folder, so the file written to tree/Assets/... is what
    // scripts ask for as Assets/...
    resources.m_EditorAssetRoot = (folder_.path() / "tree").string();
    resources_ = &resources;
    sounds_ = &framework.AddComponent<framework::SoundComponent>();
    // Half a second, one channel, 8000 Hz: the AudioSource test reads these same numbers back from
    // the clip.
    engine::WriteFileAtomic(folder_.path() / "tree" / "Assets/Game/BuildResources/Media/bell.wav",
                            engine::ToString(hearth::testing::SquareWav(0.5, 1, 8000)));
    SetGlobal("Sound", sounds_);
    SetGlobal("Event", framework.GetComponent<framework::EventComponent>());
    SetGlobal("Resource", resources_);
    // Each line carries the serial id, so `failed2=1,nil` reads as request 2, error code 1, no
    // user data. The order of the lines is the order of delivery.
    Exec(R"(
      bell = 'Assets/Game/BuildResources/Media/bell.wav'
      seen = {}
      function note(text) seen[#seen + 1] = text end
      function seenText() return table.concat(seen, ' ') end
      Event:Subscribe(PlaySoundSuccessEventArgs.EventId, function(sender, e)
        note('played' .. e.SerialId .. '=' .. e.SoundGroupName .. ',' .. tostring(e.UserData))
      end)
      Event:Subscribe(PlaySoundFailureEventArgs.EventId, function(sender, e)
        note('failed' .. e.SerialId .. '=' .. e.ErrorCode .. ',' .. tostring(e.UserData))
      end)
    )");
  }
  // The pool is reached by a static call and not through this fixture's engine, so it is emptied
  // here to keep one test's pooled objects out of the next.
  ~LuaPlatformSoundTest() override { framework::ReferencePool::ClearAll(); }

  // Both conditions are needed: the first covers asset loads in flight, the second the requests
  // the sound component still lists as loading.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (resources_->pending_load_count() > 0 ||
           !sounds_->GetAllLoadingSoundSerialIds().empty()) {
      // A failed ASSERT returns from Settle alone; the test body that called it carries on and may
      // report further failures.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the sounds never loaded";
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame lets the event bus deliver what the last load queued.
    RunFrames(1);
  }

  framework::ResourceComponent* resources_ = nullptr;
  framework::SoundComponent* sounds_ = nullptr;
};

TEST_F(LuaPlatformSoundTest, ScriptsPlayStopAndHearTheEvents) {
  // The second AddSoundGroup reuses a taken name, so it must return false and leave the first
  // group's volume and its single agent alone. `loading` is read before any frame has run, while
  // request 1 is still in flight.
  Exec(R"(
    ok = Sound:AddSoundGroup('Music', false, false, 0.5, 1)
    again = Sound:AddSoundGroup('Music', 2)
    local p = PlaySoundParams()
    p.Loop = true
    p.Priority = 3
    looped = Sound:PlaySound(bell, 'Music', p, 'tune')
    missing = Sound:PlaySound(bell, 'Nowhere')
    loading = Sound:IsLoadingSound(looped)
  )");
  Settle();
  // The missing group fails without waiting for a load, so `failed2` comes before `played1`
  // although it was requested later. The pause case is last because the steps below need the
  // looped sound paused but not stopped.
  static constexpr Case kCases[] = {
      {"groups", "return tostring(ok) .. tostring(again) .. Sound.SoundGroupCount", "truefalse1"},
      {"group",
       "local g = Sound:GetSoundGroup('Music') return g.Name .. g.Volume .. g.SoundAgentCount",
       "Music0.51"},
      {"events", "return seenText()", "failed2=1,nil played1=Music,tune"},
      {"was loading", "return loading", "true"},
      {"playing", "return Sound:IsPlayingSound(looped)", "true"},
      {"pause", "return Sound:PauseSound(looped)", "true"},
  };
  ExpectCases(kCases);
  // The only agent of Music is held by the paused loop at priority 3, so a request at priority 1
  // cannot take it over and fails with code 4.
  Exec("low = PlaySoundParams() low.Priority = 1 ignored = Sound:PlaySound(bell, 'Music', low)");
  Settle();
  EXPECT_EQ(Eval("return seen[#seen]"), "failed3=4,nil") << "ignored for priority";
  EXPECT_EQ(
      Eval("return tostring(Sound:StopSound(looped)) .. tostring(Sound:IsPlayingSound(looped))"),
      "truefalse");
  // The first stop released the sound, so its serial id no longer matches anything.
  EXPECT_EQ(Eval("return Sound:StopSound(looped)"), "false");
}

TEST_F(LuaPlatformSoundTest, AudioSourcePlaysAClipFromASoundAsset) {
  auto asset = resources_->LoadAssetNow("Assets/Game/BuildResources/Media/bell.wav");
  ASSERT_TRUE(asset) << asset.error();
  // The asset hands out its clip as const, while the script is given the mutable type.
  SetGlobal("clip", std::const_pointer_cast<engine::AudioClip>((*asset)->sound()));
  SetGlobal("speaker", &engine().CreateObject("Speaker"));
  Exec(R"(
    source = speaker:AddComponent('AudioSource')
    source.clip = clip
    source.volume = 0.5
    source:Play()
  )");
  static constexpr Case kCases[] = {
      {"clip facts", "return clip.channels .. ' ' .. clip.frequency .. ' ' .. clip.length",
       "1 8000 0.5"},
      {"playing", "return source.isPlaying", "true"},
      {"volume", "return source.volume", "0.5"},
  };
  ExpectCases(kCases);
  // The fixture's clock moves 0.1 s per frame, so two frames put the source at 0.2 s.
  RunFrames(2);
  EXPECT_EQ(Eval("return string.format('%.1f', source.time)"), "0.2");
  Exec("source:Pause()");
  EXPECT_EQ(Eval("return source.isPlaying"), "false");
  Exec("source:UnPause()");
  // No frame runs between Pause and UnPause, so playback resumes at 0.2 s; four more frames pass
  // the end and a source that doesn't loop stops by itself.
  RunFrames(4);
  EXPECT_EQ(Eval("return source.isPlaying"), "false") << "0.6 s into a 0.5 s clip";
  resources_->UnloadAsset(*asset);
}

TEST_F(LuaPlatformSoundTest, ADamagedSoundAssetRaisesNamingIt) {
  // The text has the RIFF and WAVE marks of a sound file but ends right after the next four bytes,
  // so it loads as a file and fails as a sound.
  engine::WriteFileAtomic(folder_.path() / "tree" / "Assets/Game/BuildResources/Media/bad.wav",
                          "RIFF....WAVEjunk");
  // This request uses up serial id 1 on a group that doesn't exist. The one that reaches the
  // damaged data is therefore number 2, and its code 3 differs from the 1 of a missing group.
  Exec("bad = Sound:PlaySound('Assets/Game/BuildResources/Media/bad.wav', 'Nowhere')");
  Exec(
      "Sound:AddSoundGroup('Effects', 1) bad = "
      "Sound:PlaySound('Assets/Game/BuildResources/Media/bad.wav', 'Effects')");
  Settle();
  EXPECT_EQ(Eval("return seen[#seen]"), "failed2=3,nil");
}

}  // namespace
}  // namespace hearth::lua::platform::testing
