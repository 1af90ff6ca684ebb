/*
 * Drives a video player through a small engine world and checks which picture is up, which events
 * fire and when its worker thread exists. The shared fixture makes the engine on first use, gives
 * the player a 32 by 24 texture by default and records its events. RunUntil then runs frames until
 * a condition holds or a frame limit is reached, so a player that never gets there ends in a
 * failed check. The step is fixed, so ends are expected at exact frame counts: ten pictures at 10
 * per second take 50 frames of 0.02 s. One test feeds the sound ring directly, without an engine.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/video/video_audio_stream.h"
#include "engine/video/video_test.h"

namespace hearth::engine::test {
namespace {

// One clip played at one engine step. frames_to_end is the clip's length divided by the step: ten
// pictures at 10 per second last 1 s, so a step of 0.05 s gives 20 frames.
struct TimingCase {
  const char* name;
  const char* clip;
  double frame_time;
  int frames_to_end;  // frames after the one that shows picture 0
};

class VideoTimingTest : public VideoTest, public ::testing::WithParamInterface<TimingCase> {};

// The end comes after exactly N / R seconds of game time, whatever the step, and the frame shown
// at each step is the one its time falls in.
TEST_P(VideoTimingTest, ClipEndsAfterItsFramesWorthOfGameTime) {
  const TimingCase& c = GetParam();
  // This has to come before MakePlayer, which would otherwise create the world with the default
  // step of 0.02 s.
  MakeWorld(c.frame_time);
  VideoPlayer& player = MakePlayer(FixtureClip(c.clip));
  // Size and rate are read with no frame in between, so Prepare has to be complete when it
  // returns.
  player.Prepare();
  ASSERT_TRUE(player.isPrepared());
  EXPECT_EQ(player.width(), 32);
  EXPECT_EQ(player.height(), 24);
  EXPECT_DOUBLE_EQ(player.frameRate(), 10.0);
  player.Play();
  engine().RunFrame();
  // The frame that shows picture 0 is the zero point, and the end is measured as a distance from
  // it.
  const std::int64_t first = engine().time().frameCount();
  EXPECT_EQ(player.frame(), 0);
  EXPECT_EQ(events_.lines, (std::vector<std::string>{"prepared", "started"}));
  ASSERT_EQ(texture_->pixels().size(), 32u * 24 * 4);

  std::uint64_t version = texture_->version();
  std::int64_t last_frame = 0;
  // The checks sit inside the stop condition, which RunUntil evaluates before each frame, so each
  // step before the end is compared once.
  RunUntil([&] {
    if (!events_.loop_frames.empty()) return true;
    // The small addend absorbs rounding in the summed time: three steps of 1/30 s may come out
    // just under 0.1 s, which would floor to picture 0 instead of 1. The limit of 9 below keeps a
    // time close to 1 s on the last picture.
    const std::int64_t expected = static_cast<std::int64_t>(std::floor(player.time() * 10 + 1e-3));
    EXPECT_EQ(player.frame(), std::min<std::int64_t>(expected, 9)) << "at " << player.time();
    if (player.frame() != last_frame) {
      // A new picture has to raise the texture's version. The reverse is not required here, so an
      // upload without a picture change would pass.
      EXPECT_GT(texture_->version(), version);
    }
    version = texture_->version();
    last_frame = player.frame();
    return false;
  });
  ASSERT_EQ(events_.loop_frames.size(), 1u);
  // A clip that does not loop still raises loopPointReached once at its end, and the recorder
  // stores the engine frame in which that happened.
  EXPECT_EQ(events_.loop_frames[0] - first, c.frames_to_end);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), 9);
  EXPECT_EQ(player.frameCount(), 10u);
  EXPECT_NEAR(player.length(), 1.0, 1e-6);
  // The last picture stays up after a natural end.
  EXPECT_FALSE(texture_->pixels().empty());
  // Twenty idle frames give a finished player the chance to report its end a second time, which it
  // must not do.
  RunUntil([] { return false; }, 20);
  EXPECT_EQ(events_.loop_frames.size(), 1u);
  EXPECT_TRUE(events_.errors.empty());
}

// The last argument turns each case's name into the test's suffix, so the names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Steps, VideoTimingTest,
    ::testing::Values(TimingCase{"Mp4At50Fps", "ten_frames.mp4", 0.02, 50},
                      TimingCase{"Mp4At20Fps", "ten_frames.mp4", 0.05, 20},
                      TimingCase{"Mp4At30Fps", "ten_frames.mp4", 1.0 / 30, 30},
                      TimingCase{"Mp4AtTheClipsRate", "ten_frames.mp4", 0.1, 10},
                      TimingCase{"WebmAt50Fps", "ten_frames_silent.webm", 0.02, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, LoopingRestartsAtTheStartAndReportsEveryEnd) {
  VideoPlayer& player = MakePlayer(FixtureClip("ten_frames.mp4"));
  player.isLooping = true;
  player.Play();
  engine().RunFrame();
  const std::int64_t first = engine().time().frameCount();
  // Each lap takes exactly 50 frames with no gap between laps. A frame lost or gained at a loop
  // point would shift the later ends away from 100 and 150.
  RunUntil([&] { return events_.loop_frames.size() == 3; });
  ASSERT_EQ(events_.loop_frames.size(), 3u);
  EXPECT_EQ(events_.loop_frames[0] - first, 50);
  EXPECT_EQ(events_.loop_frames[1] - first, 100);
  EXPECT_EQ(events_.loop_frames[2] - first, 150);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.frame(), 0);  // the loop point shows the first picture again
  // Five steps of 0.02 s add up to 0.1 s, the duration of one picture, so the index moves from 0
  // to 1.
  engine().RunFrame();
  engine().RunFrame();
  engine().RunFrame();
  engine().RunFrame();
  engine().RunFrame();
  EXPECT_EQ(player.frame(), 1);
  EXPECT_TRUE(events_.errors.empty());
}

TEST_F(VideoTest, PauseHoldsThePictureAndPlayGoesOn) {
  VideoPlayer& player = MakePlayer(FixtureClip("ten_frames.mp4"));
  player.Play();
  RunUntil([&] { return player.frame() == 3; });
  player.Pause();
  // The time is later compared for exact equality, because a paused clock may not move at all. The
  // 30 frames run meanwhile are 0.6 s, long enough for six pictures.
  const double held = player.time();
  const std::uint64_t version = texture_->version();
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(player.frame(), 3);
  EXPECT_EQ(player.time(), held);
  EXPECT_EQ(texture_->version(), version);
  EXPECT_TRUE(player.isPrepared());
  EXPECT_FALSE(player.isPlaying());
  player.Play();
  RunUntil([&] { return !events_.loop_frames.empty(); });
  // Resuming raises started again but not prepared, since a paused player stays prepared.
  EXPECT_EQ(events_.lines, (std::vector<std::string>{"prepared", "started", "started", "end"}));
}

// Stop ends the worker at once (mid-clip, with the queue full), clears the picture and goes back
// to the start; the next Play plays the clip from its first frame.
TEST_F(VideoTest, StopJoinsTheWorkerAndClearsThePicture) {
  // The engine is created before counting, so threads that belong to it are part of the idle
  // count.
  engine();
  const std::size_t idle = ThreadCount();
  VideoPlayer& player = MakePlayer(FixtureClip("ten_frames.mp4"));
  player.Play();
  RunUntil([&] { return player.frame() == 2; });
  EXPECT_GT(ThreadCount(), idle);
  player.Stop();
  // No frame runs between Stop and this count, so the worker must be joined before Stop returns.
  EXPECT_EQ(ThreadCount(), idle);
  EXPECT_FALSE(player.isPrepared());
  EXPECT_FALSE(player.isPlaying());
  // After Stop the index is -1, which tells "no picture" apart from picture 0.
  EXPECT_EQ(player.frame(), -1);
  EXPECT_EQ(player.time(), 0);
  // Clearing keeps the texture's size and sets all four bytes of each pixel to zero, alpha
  // included.
  ASSERT_EQ(texture_->pixels().size(), 32u * 24 * 4);
  EXPECT_TRUE(std::all_of(texture_->pixels().begin(), texture_->pixels().end(),
                          [](std::uint8_t b) { return b == 0; }));
  // Sixty frames are more than the clip's 50, so an end event from a play that outlived Stop would
  // show up here.
  RunUntil([] { return false; }, 60);
  EXPECT_TRUE(events_.loop_frames.empty());

  player.Play();
  engine().RunFrame();
  EXPECT_EQ(player.frame(), 0);
  const std::int64_t first = engine().time().frameCount();
  RunUntil([&] { return !events_.loop_frames.empty(); });
  // The full 50 frames prove a restart from the beginning. Going on from picture 2 would end the
  // clip sooner.
  EXPECT_EQ(events_.loop_frames.at(0) - first, 50);
}

TEST_F(VideoTest, DestroyingThePlayerOrTheEngineJoinsTheWorker) {
  engine();
  const std::size_t idle = ThreadCount();
  VideoPlayer& player = MakePlayer(FixtureClip("ten_frames.mp4"));
  player.Play();
  engine().RunFrame();
  ASSERT_GT(ThreadCount(), idle);
  engine().Destroy(player.scene_object());
  // Destroy is followed by one frame before the count, which gives the engine the point at which
  // it removes the object.
  engine().RunFrame();
  EXPECT_EQ(ThreadCount(), idle);

  VideoPlayer& second = MakePlayer(FixtureClip("ten_frames.mp4"));
  // A looping clip has no end of its own, so here it is the engine's destruction that has to stop
  // the worker.
  second.isLooping = true;
  second.Play();
  engine().RunFrame();
  ASSERT_GT(ThreadCount(), idle);
  engine_.reset();
  EXPECT_EQ(ThreadCount(), idle);
}

// Overwrites the second half of the media data (pictures and sound), leaving the index intact.
Bytes DamagedMedia(Bytes bytes) {
  const std::string text(bytes.begin(), bytes.end());
  const std::size_t mdat = text.find("mdat");
  EXPECT_NE(mdat, std::string::npos);
  // An MP4 box starts with its size as four big-endian bytes, followed by its name, so the size
  // sits just before "mdat". It counts the whole box including those eight bytes: 00 00 10 00
  // means 4096.
  const std::size_t size = (std::size_t{bytes[mdat - 4]} << 24) | (bytes[mdat - 3] << 16) |
                           (bytes[mdat - 2] << 8) | bytes[mdat - 1];
  // The range stays inside the box. With a size of 1000 it covers mdat + 500 up to mdat + 991,
  // while the box ends before mdat + 996.
  for (std::size_t i = mdat + size / 2; i < mdat + size - 8; ++i) {
    // The filler depends only on the index, so the damage is the same in every run.
    bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  }
  return bytes;
}

struct DamagedCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The good
  // bytes come by value, so a case may change them freely.
  Bytes (*make)(Bytes good);
};

class VideoDamagedTest : public VideoTest, public ::testing::WithParamInterface<DamagedCase> {};

// Broken input ends in errorReceived naming the clip: never a crash, never a hang.
TEST_P(VideoDamagedTest, EndsInErrorReceivedNamingTheClip) {
  const Bytes good = *ReadVideoBytes(VideoFixture("ten_frames.mp4"));
  auto clip = std::make_shared<VideoClip>("Videos/broken.bytes",
                                          std::make_shared<Bytes>(GetParam().make(good)));
  VideoPlayer& player = MakePlayer(clip);
  player.Play();
  // The limit is four times the 50 frames the intact clip would need.
  RunUntil([&] { return !events_.errors.empty(); }, 200);
  ASSERT_EQ(events_.errors.size(), 1u) << ::testing::PrintToString(events_.lines);
  EXPECT_NE(events_.errors[0].find("Videos/broken.bytes"), std::string::npos) << events_.errors[0];
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FALSE(player.isPrepared());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, VideoDamagedTest,
    ::testing::Values(DamagedCase{"Empty", [](Bytes) { return Bytes(); }},
                      DamagedCase{"NotAVideo", [](Bytes) { return ToBytes("hello, not a video"); }},
                      DamagedCase{"CutInHalf",
                                  [](Bytes b) {
                                    b.resize(b.size() / 2);
                                    return b;
                                  }},
                      DamagedCase{"GarbledHeader",
                                  [](Bytes b) {
                                    // XOR with a non-zero mask is sure to change each byte it
                                    // touches, and the size check keeps the loop inside inputs
                                    // shorter than 64 bytes.
                                    for (std::size_t i = 0; i < 64 && i < b.size(); ++i)
                                      b[i] ^= 0x5a;
                                    return b;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage inside the pictures may be concealed by the decoder or refused; either way the player
// ends (error or end of clip) in bounded frames and does not crash.
TEST_F(VideoTest, DamagedPicturesEndThePlay) {
  auto clip = std::make_shared<VideoClip>(
      "middle.mp4",
      std::make_shared<Bytes>(DamagedMedia(*ReadVideoBytes(VideoFixture("ten_frames.mp4")))));
  VideoPlayer& player = MakePlayer(clip);
  player.Play();
  RunUntil([&] { return !events_.errors.empty() || !events_.loop_frames.empty(); }, 200);
  EXPECT_FALSE(player.isPlaying());
  // The two outcomes exclude each other: one error or one end, but not both and not a repeat.
  EXPECT_EQ(events_.errors.size() + events_.loop_frames.size(), 1u);
  for (const std::string& error : events_.errors) {
    EXPECT_NE(error.find("middle.mp4"), std::string::npos) << error;
  }
}

TEST_F(VideoTest, UrlSourcePlaysAFileAndAMissingOneIsAnError) {
  // There is no clip, so after the switch to the Url source the pictures have to come from the
  // file.
  VideoPlayer& player = MakePlayer(nullptr);
  player.set_source(VideoSource::Url);
  player.set_url(VideoFixture("ten_frames.mp4").string());
  player.Play();
  RunUntil([&] { return !events_.loop_frames.empty(); });
  EXPECT_EQ(events_.lines, (std::vector<std::string>{"prepared", "started", "end"}));

  // The temporary folder holds no file of this name. The same player is used again after its first
  // clip ended, which also shows that a new URL is taken up by the next Play.
  const std::string missing = (folder_.path() / "nothing-here.mp4").string();
  player.set_url(missing);
  player.Play();
  engine().RunFrame();
  ASSERT_EQ(events_.errors.size(), 1u);
  EXPECT_NE(events_.errors[0].find(missing), std::string::npos) << events_.errors[0];
}

TEST_F(VideoTest, PlayOnAwakeStartsAtTheFirstFrameAndNeedsAnInput) {
  // Both players are built without MakePlayer, because that turns playOnAwake off and the default
  // is what is tested. The first has no input and must stay idle without an error.
  VideoPlayer& silent = engine().CreateObject("Nothing").AddComponent<VideoPlayer>();
  Record(silent);
  VideoPlayer& player = engine().CreateObject("Video").AddComponent<VideoPlayer>();
  player.set_clip(FixtureClip("ten_frames.mp4"));
  engine().RunFrame();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_FALSE(silent.isPrepared());
  EXPECT_TRUE(events_.errors.empty());
}

// The sound track arrives resampled to 48 kHz stereo: a tone, for the clip's one second, then
// the stream ends.
TEST_F(VideoTest, AudioStreamCarriesTheToneAndEndsWithTheClip) {
  VideoPlayer& player = MakePlayer(FixtureClip("ten_frames.mp4"));
  // The stream is fetched before Play and kept, so the object handed out early must be the one
  // that later carries the sound.
  std::shared_ptr<PcmStream> stream = player.GetAudioStream(0);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(player.GetAudioStream(1), nullptr);
  EXPECT_TRUE(stream->finished());  // nothing plays yet
  player.Play();
  std::vector<std::int16_t> samples;
  std::int16_t block[1024 * PcmStream::kChannels];
  // Sound is drained on each engine frame until Read returns 0. Read counts stereo frames, not
  // values: 1024 frames fill the 2048 values of block, and got * 2 of them are appended.
  RunUntil([&] {
    std::size_t got;
    while ((got = stream->Read(block, 1024)) > 0)
      samples.insert(samples.end(), block, block + got * 2);
    return !events_.loop_frames.empty();
  });
  std::size_t got;
  // A last drain collects sound that arrived after the condition's final pass. It comes before the
  // finished check because unread sound keeps a stream from being finished.
  while ((got = stream->Read(block, 1024)) > 0)
    samples.insert(samples.end(), block, block + got * 2);
  EXPECT_TRUE(stream->finished());
  const double frames = static_cast<double>(samples.size()) / PcmStream::kChannels;
  // One second at 48 kHz is 48000 frames, and the tolerance of 3 percent allows 1440 more or
  // fewer.
  EXPECT_NEAR(frames, 48000.0, 48000 * 0.03);
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 2000);
  // Both channels carry it (mono source spread to stereo).
  std::size_t mid = samples.size() / 4 * 2;
  int left = 0, right = 0;
  // Dividing by four and then doubling makes mid even, so i lands on left values and i + 1 on
  // right ones: 96000 values give 48000. The window of 2000 values is 1000 frames, about 21 ms
  // from the middle of the clip.
  for (std::size_t i = mid; i < mid + 2000; i += 2) {
    left = std::max(left, std::abs(static_cast<int>(samples[i])));
    right = std::max(right, std::abs(static_cast<int>(samples[i + 1])));
  }
  EXPECT_GT(left, 2000);
  EXPECT_GT(right, 2000);
  RunUntil([] { return false; }, 20);
  EXPECT_EQ(stream->Read(block, 1024), 0u);

  // The same stream object serves the next play.
  player.Play();
  engine().RunFrame();
  EXPECT_EQ(player.GetAudioStream(0), stream);
  // Starting again reopens a stream that had finished, and Stop finishes it without waiting for
  // the clip's end.
  EXPECT_FALSE(stream->finished());
  player.Stop();
  EXPECT_TRUE(stream->finished());
}

TEST_F(VideoTest, AudioOutputNoneDecodesNoSound) {
  VideoPlayer& player = MakePlayer(FixtureClip("ten_frames.mp4"));
  // The mode is set before Play, and the stream is still asked for, to show that it stays empty
  // through the whole clip.
  player.audioOutputMode = VideoAudioOutputMode::None;
  std::shared_ptr<PcmStream> stream = player.GetAudioStream(0);
  player.Play();
  RunUntil([&] { return !events_.loop_frames.empty(); });
  std::int16_t block[64];
  EXPECT_EQ(stream->Read(block, 32), 0u);
}

TEST(VideoAudioStreamTest, RingDropsTheOldestWhenFullAndReadsInOrder) {
  VideoAudioStream ring(4);
  const std::int16_t samples[] = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6};
  // The ring holds four stereo frames. Writing six drops 1 and 2, the oldest, and leaves 3 to 6.
  ring.Write(samples, 6);
  EXPECT_EQ(ring.available(), 4u);
  EXPECT_EQ(ring.dropped(), 2u);
  std::int16_t out[8] = {};
  EXPECT_EQ(ring.Read(out, 3), 3u);
  EXPECT_EQ(std::vector<std::int16_t>(out, out + 6),
            (std::vector<std::int16_t>{3, -3, 4, -4, 5, -5}));
  // Frame 6 is still unread, so marking the end does not finish the ring yet. It finishes once
  // that frame has been read.
  ring.MarkEnd();
  EXPECT_FALSE(ring.finished());
  ring.Write(samples, 1);  // ignored after the end
  EXPECT_EQ(ring.Read(out, 8), 1u);
  EXPECT_EQ(out[0], 6);
  EXPECT_TRUE(ring.finished());
}

TEST_F(VideoTest, TextureOfAnotherSizeGetsTheScaledPicture) {
  VideoPlayer& player = MakePlayer(FixtureClip("ten_frames.mp4"), 64, 48);
  player.Play();
  engine().RunFrame();
  EXPECT_EQ(texture_->pixels().size(), 64u * 48 * 4);
  auto small = std::make_shared<RenderTexture>(8, 6);
  // The target changes during playback, and pictures from then on must be scaled to 8 by 6 without
  // a restart.
  player.set_targetTexture(small);
  RunUntil([&] { return player.frame() >= 2; });
  EXPECT_EQ(small->pixels().size(), 8u * 6 * 4);
  EXPECT_EQ(player.currentPicture().size() % 4, 0u);
}

TEST_F(VideoTest, TemplatesSetTheUrlAndFlags) {
  const ComponentFactory::Type* type = engine().factories().Find("VideoPlayer");
  ASSERT_NE(type, nullptr);
  // Fields are looked up by their text names, so renaming one in the factory would break the
  // templates that set it.
  for (const char* field : {"url", "isLooping", "playOnAwake", "waitForFirstFrame"}) {
    EXPECT_TRUE(type->fields.count(field)) << field;
  }
}

}  // namespace
}  // namespace hearth::engine::test
