// The engine's audio: clips decoded from WAV and Ogg Vorbis, the mixed output of a real SDL_mixer
// device on SDL's dummy driver (what was heard), the muted device's bookkeeping on engine time,
// the channel pool's priorities and the AudioSource behaviour.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/audio_source.h"
#include "engine/engine_fixture.h"
#include "engine/object_template.h"
#include "engine/scene_object.h"
#include "support/test_sounds.h"

namespace hearth::engine {
namespace {

using hearth::testing::ConstantStream;
using hearth::testing::SquareWav;
using namespace std::chrono_literals;

// Binary mode keeps line-end translation from altering the bytes. A file that cannot be opened
// gives an empty result here, not an error.
Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(HEARTH_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::shared_ptr<const AudioClip> Clip(const Bytes& bytes, const std::string& name = "tone.wav") {
  auto clip = AudioClip::Decode(bytes, name);
  if (!clip) ADD_FAILURE() << clip.error();
  return clip ? *clip : nullptr;
}

// Decoding -----------------------------------------------------------------------------------

struct FormatCase {
  const char* name;
  int channels, frequency, bits;
};

TEST(AudioClipTest, DecodesPcmWavLayoutsToTheMixerFormat) {
  const FormatCase cases[] = {{"mono 16-bit 48k", 1, 48000, 16},
                              {"stereo 8-bit 22k", 2, 22050, 8},
                              {"mono 24-bit 44.1k", 1, 44100, 24},
                              {"stereo 32-bit 96k", 2, 96000, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The clip's channels and frequency go on describing the source file, while its frames and
    // samples are in the mixer's format.
    auto clip = Clip(SquareWav(0.5, c.channels, c.frequency, c.bits));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_NEAR(clip->length(), 0.5, 1e-3);
    // Converted to 48 kHz stereo: half a second is 24000 frames whatever the source rate.
    EXPECT_NEAR(static_cast<double>(clip->frames()), 24000, 2);
    int peak = 0;
    for (auto s : clip->pcm()) peak = std::max(peak, std::abs(int{s}));
    EXPECT_NEAR(peak, 16384, 600);  // the square's amplitude of one half survives conversion
  }
}

TEST(AudioClipTest, DecodesOggVorbis) {
  auto clip = Clip(ReadFixture("tone.ogg"), "tone.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(clip->length(), 0.3, 0.01);
  EXPECT_NEAR(static_cast<double>(clip->frames()), 0.3 * 48000, 500);
}

TEST(AudioClipTest, DamagedDataFailsNamingTheAsset) {
  Bytes truncated_wav = SquareWav(0.2);
  // The header survives and still promises the whole data, half of which is cut off.
  truncated_wav.resize(truncated_wav.size() / 2);
  Bytes no_data = SquareWav(0.2);
  // A plain WAV has 44 bytes before its samples, the last 8 being the head of the data chunk.
  // Cutting at 36 leaves a complete format chunk with nothing after it.
  no_data.resize(44 - 8);
  Bytes bad_format = SquareWav(0.2);
  // Byte 22 is the low byte of the little-endian channel count.
  bad_format[22] = 0;  // zero channels
  Bytes ogg = ReadFixture("tone.ogg");
  Bytes ogg_garbage = ogg;
  // The first 200 bytes stay as they are, so the data is still recognised as Ogg and fails only
  // further in.
  for (std::size_t i = 200; i < ogg_garbage.size(); ++i) ogg_garbage[i] ^= 0x5A;
  // The first page of a Vorbis stream takes 58 bytes: 28 of page header and 30 of identification
  // header. 40 bytes therefore end inside the latter, but keep the mark by which Ogg is
  // recognised.
  Bytes ogg_header_only(ogg.begin(), ogg.begin() + 40);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* says;
  } cases[] = {{"truncated WAV", truncated_wav, "damaged WAV"},
               {"WAV without data", no_data, "no data chunk"},
               {"WAV with zero channels", bad_format, "0 channels"},
               {"Ogg with scrambled pages", ogg_garbage, "Ogg Vorbis"},
               {"Ogg cut inside its header", ogg_header_only, "damaged Ogg Vorbis"},
               {"neither", ToBytes("hello"), "not a WAV or Ogg Vorbis"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case goes by the same .snd name, so the format has to be told from the bytes, and the
    // name must come back in the error.
    auto clip = AudioClip::Decode(c.bytes, "Assets/Game/BuildResources/Media/broken.snd");
    ASSERT_FALSE(clip);
    EXPECT_NE(clip.error().find("Assets/Game/BuildResources/Media/broken.snd"), std::string::npos)
        << clip.error();
    EXPECT_NE(clip.error().find(c.says), std::string::npos) << clip.error();
  }
}

// What the device mixes -------------------------------------------------------------------------

class MixedOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver needs no sound card yet keeps mixing, so the tests can read what would have
    // been heard. The capture is fetched after Open and belongs to audio_.
    audio_.Configure({.driver = "dummy"});
    ASSERT_TRUE(audio_.Open()) << "the dummy driver should always open";
    capture_ = audio_.capture();
    ASSERT_NE(capture_, nullptr);
  }
  // The loudest sample of the next `frames` frames mixed after this call.
  int PeakOfNext(std::int64_t frames = 4096) {
    // Reading the position first leaves out what was mixed before the call. 4096 frames are about
    // 85 ms at 48 kHz; the 10 s limit keeps a stalled device from hanging the test. The check is
    // an EXPECT because ASSERT does not compile in a function that returns a value.
    const std::int64_t from = capture_->frames();
    EXPECT_TRUE(capture_->WaitForFrames(from + frames, 10s)) << "the device stopped mixing";
    return capture_->Peak(from, frames);
  }

  Audio audio_;
  const AudioCapture* capture_ = nullptr;
  std::shared_ptr<const AudioClip> tone_ = Clip(SquareWav(0.5));
};

TEST_F(MixedOutputTest, StartedSoundIsHeardAndStoppedOneIsNot) {
  EXPECT_EQ(PeakOfNext(), 0);
  // Looped, so that the 0.5 s tone cannot run out while the test waits for frames. An id of 0
  // would mean that no voice was given.
  const VoiceId id = audio_.Play({.clip = tone_, .loop = true});
  ASSERT_NE(id, 0);
  // Frames mixed from now on include the voice, whatever the audio thread was doing.
  EXPECT_NEAR(PeakOfNext(), 16384, 600);
  audio_.Stop(id);
  EXPECT_FALSE(audio_.Exists(id));
  EXPECT_EQ(PeakOfNext(), 0);
}

TEST_F(MixedOutputTest, PausedVoiceIsSilentUntilResumedAndVolumeScales) {
  const VoiceId id = audio_.Play({.clip = tone_, .volume = 0.5f, .loop = true});
  EXPECT_NEAR(PeakOfNext(), 8192, 400);
  audio_.Pause(id);
  EXPECT_EQ(PeakOfNext(), 0);
  const float paused_at = audio_.Time(id);
  // Another 4096 frames pass in silence between the two readings, so an equal time shows that the
  // position stands still while the device goes on mixing.
  EXPECT_EQ(PeakOfNext(), 0);
  EXPECT_FLOAT_EQ(audio_.Time(id), paused_at);
  audio_.Resume(id);
  EXPECT_GT(PeakOfNext(), 0);
  EXPECT_GT(audio_.Time(id), paused_at);
}

TEST_F(MixedOutputTest, NonLoopingClipEndsAndItsVoiceIsCollected) {
  const VoiceId id = audio_.Play({.clip = Clip(SquareWav(0.05))});
  // 0.05 s is 2400 frames: well within the next 16384.
  const std::int64_t from = capture_->frames();
  ASSERT_TRUE(capture_->WaitForFrames(from + 16384, 10s));
  EXPECT_GT(capture_->Peak(from, 16384), 0);
  audio_.Tick(0);
  EXPECT_FALSE(audio_.Exists(id));
}

TEST_F(MixedOutputTest, StreamIsPulledIntoTheMixUntilItFinishes) {
  // 4800 frames are 0.1 s at 48 kHz, well inside the 16384 waited for. The peak has to be exactly
  // 3000, so the samples must pass through the mix unchanged.
  auto stream = std::make_shared<ConstantStream>(std::int16_t{3000}, 4800);
  const VoiceId id = audio_.Play({.stream = stream});
  const std::int64_t from = capture_->frames();
  ASSERT_TRUE(capture_->WaitForFrames(from + 16384, 10s));
  EXPECT_EQ(capture_->Peak(from, 16384), 3000);
  EXPECT_EQ(stream->pulled(), 4800u);
  audio_.Tick(0);
  EXPECT_FALSE(audio_.Exists(id));
}

// The muted device and the pool ------------------------------------------------------------------

TEST(MutedAudioTest, OpensNothingButKeepsTimeLoopsAndEnds) {
  Audio audio;
  audio.Configure({.muted = true});
  auto half_second = Clip(SquareWav(0.5));
  const VoiceId once = audio.Play({.clip = half_second});
  const VoiceId looped = audio.Play({.clip = half_second, .loop = true});
  const VoiceId fast = audio.Play({.clip = half_second, .pitch = 2});
  const VoiceId late = audio.Play({.clip = half_second, .start_time = 0.4f});
  EXPECT_TRUE(audio.muted());
  EXPECT_EQ(audio.capture(), nullptr);
  ASSERT_TRUE(once && looped && fast && late);
  // With no device open, the ticks move the voices on. Four voices share one clip, so each ends or
  // wraps by its own settings and not by the data.
  for (int i = 0; i < 6; ++i) audio.Tick(0.05);  // 0.3 s
  EXPECT_NEAR(audio.Time(once), 0.3, 1e-4);
  EXPECT_FALSE(audio.Exists(fast)) << "pitch 2 ends a 0.5 s clip after 0.25 s";
  EXPECT_FALSE(audio.Exists(late)) << "started at 0.4 s, 0.1 s were left";
  audio.Pause(once);
  // The paused voice stays at 0.3 s while the looping one goes on to 0.8 and wraps to 0.3, so the
  // two equal readings come about in different ways.
  for (int i = 0; i < 10; ++i) audio.Tick(0.05);  // 0.8 s
  EXPECT_TRUE(audio.Exists(once));
  EXPECT_NEAR(audio.Time(once), 0.3, 1e-4);
  EXPECT_NEAR(audio.Time(looped), 0.3, 1e-4) << "0.8 s into a looping 0.5 s clip";
  audio.Resume(once);
  // 0.3 s plus five ticks is 0.55 s, past the clip's end.
  for (int i = 0; i < 5; ++i) audio.Tick(0.05);
  EXPECT_FALSE(audio.Exists(once));
  // The fade runs on ticks too: 0.1 of its 0.2 s leaves the voice alive, and the second 0.1 ends
  // it.
  audio.Stop(looped, 0.2f);
  audio.Tick(0.1);
  EXPECT_TRUE(audio.Exists(looped)) << "still fading out";
  audio.Tick(0.1);
  EXPECT_FALSE(audio.Exists(looped));
}

TEST(MutedAudioTest, FullPoolGivesTheLeastImportantVoiceAwayOrRefuses) {
  Audio audio;
  audio.Configure({.muted = true, .channels = 2});
  auto clip = Clip(SquareWav(1));
  // A lower number is more important. With both channels taken, the third voice at 128 pushes out
  // the first at 128, the one at 200 is refused with id 0, and the one at 0 pushes out the third,
  // which leaves the voices at 10 and 0.
  const VoiceId first = audio.Play({.clip = clip, .priority = 128});
  const VoiceId second = audio.Play({.clip = clip, .priority = 10});
  const VoiceId third = audio.Play({.clip = clip, .priority = 128});
  EXPECT_FALSE(audio.Exists(first)) << "equal priority: the older voice gives way";
  EXPECT_TRUE(audio.Exists(second));
  EXPECT_TRUE(audio.Exists(third));
  EXPECT_EQ(audio.Play({.clip = clip, .priority = 200}), 0) << "less important than all";
  const VoiceId urgent = audio.Play({.clip = clip, .priority = 0});
  EXPECT_NE(urgent, 0);
  EXPECT_FALSE(audio.Exists(third));
  EXPECT_TRUE(audio.Exists(second));
  EXPECT_EQ(audio.voice_count(), 2);
  EXPECT_EQ(audio.Play({}), 0) << "neither clip nor stream";
}

TEST(MutedAudioTest, MutedStreamIsDrainedAtTheDevicePace) {
  Audio audio;
  audio.Configure({.muted = true});
  // 48000 frames are one second, so a tick of 0.25 s must pull 12000, as if a device were playing.
  // The 1 s tick then covers more than the 36000 left, which ends the voice.
  auto stream = std::make_shared<ConstantStream>(std::int16_t{1}, 48000);
  const VoiceId id = audio.Play({.stream = stream});
  audio.Tick(0.25);
  EXPECT_EQ(stream->pulled(), 12000u);
  EXPECT_NEAR(audio.Time(id), 0.25, 1e-4);
  audio.Tick(1);
  EXPECT_FALSE(audio.Exists(id));
}

// AudioSource
// ---------------------------------------------------------------------------------------

class AudioSourceTest : public ::testing::Test {
 protected:
  // Muted before the first source plays, so engine frames of 0.1 s move the playback and no device
  // is opened.
  void SetUp() override { Audio::Of(*engine_).Configure({.muted = true}); }
  test::TempFolder folder_;
  std::unique_ptr<Engine> engine_ = test::MakeEngine(folder_.path(), 0.1);
  std::shared_ptr<const AudioClip> clip_ = Clip(SquareWav(0.5));
};

TEST_F(AudioSourceTest, PlaysOnEnableStopsOnDisableAndDestroy) {
  SceneObject& object = engine_->CreateObject("Speaker");
  // Inactive while the clip is set, so that activating the object is what starts playback.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.set_clip(clip_);
  source.set_loop(true);
  EXPECT_FALSE(source.isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying()) << "playOnAwake";
  engine_->RunFrame();
  engine_->RunFrame();
  EXPECT_NEAR(source.time(), 0.2, 1e-4);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  object.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Audio::Of(*engine_).voice_count(), 0);
  object.SetActive(true);
  // The id is kept because the source goes with its object in Destroy; the check afterwards asks
  // the engine's audio instead.
  const VoiceId voice = source.voice();
  EXPECT_TRUE(Audio::Of(*engine_).Exists(voice));
  engine_->Destroy(object, true);
  EXPECT_FALSE(Audio::Of(*engine_).Exists(voice));
}

TEST_F(AudioSourceTest, ClipEndsOnEngineTimeAndTimeRestartsPlayback) {
  auto& source = engine_->CreateObject("Speaker").AddComponent<AudioSource>();
  source.set_clip(clip_);
  source.Play();
  for (int i = 0; i < 3; ++i) engine_->RunFrame();
  EXPECT_TRUE(source.isPlaying());
  // Moves the playing voice back from 0.3 to 0.1. Three more frames reach 0.4 and it still plays,
  // where without the jump it would have passed its end at 0.5. Two more reach 0.6 and end it.
  source.set_time(0.1f);
  EXPECT_NEAR(source.time(), 0.1, 1e-4);
  for (int i = 0; i < 3; ++i) engine_->RunFrame();
  EXPECT_TRUE(source.isPlaying());
  for (int i = 0; i < 2; ++i) engine_->RunFrame();
  EXPECT_FALSE(source.isPlaying()) << "0.1 + 0.5 s > the clip's 0.5 s";
  source.set_mute(true);
  source.set_volume(2);
  EXPECT_FLOAT_EQ(source.volume(), 1);
}

TEST_F(AudioSourceTest, TemplateFieldsReachTheSource) {
  auto t = ObjectTemplate::Parse(
      R"({"name": "Speaker", "components": [{"type": "AudioSource", "volume": 0.25,
          "pitch": 1.5, "loop": true, "mute": true, "priority": 300, "playOnAwake": false}]})",
      "speaker.template", engine_->factories(), engine_->layers());
  auto* source = t->Instantiate(*engine_).GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume(), 0.25f);
  EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
  EXPECT_TRUE(source->loop());
  EXPECT_TRUE(source->mute());
  // The 300 in the template is above the range and is cut to 256.
  EXPECT_EQ(source->priority(), 256);
  EXPECT_FALSE(source->playOnAwake);
}

}  // namespace
}  // namespace hearth::engine
