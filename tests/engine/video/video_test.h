#pragma once
// Shared world of the video tests: an engine on a chosen fixed step, the fixture clips, a player
// on its own object with its events recorded, and the process's thread count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/video/video_player.h"
#include "support/test_engine.h"
#include "support/thread_count.h"

namespace hearth::engine::test {

inline std::filesystem::path VideoFixture(const std::string& name) {
  return std::filesystem::path(HEARTH_TEST_DIR) / "fixtures" / name;
}

inline std::shared_ptr<const Bytes> ReadVideoBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::make_shared<const Bytes>(std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>());
}

inline std::shared_ptr<VideoClip> FixtureClip(const std::string& name) {
  return std::make_shared<VideoClip>(name, ReadVideoBytes(VideoFixture(name)));
}

using hearth::testing::ThreadCount;

// What a player's events said, with the engine frame each came in.
struct VideoEvents {
  std::vector<std::string> lines;
  std::vector<std::int64_t> loop_frames;
  std::vector<std::string> errors;
};

class VideoTest : public ::testing::Test {
 protected:
  void MakeWorld(double frame_time = 0.02) {
    engine_ = hearth::testing::MakeTestEngine(folder_.path(), frame_time);
  }
  Engine& engine() {
    if (!engine_) MakeWorld();
    return *engine_;
  }
  VideoPlayer& MakePlayer(std::shared_ptr<VideoClip> clip, int width = 32, int height = 24) {
    VideoPlayer& player = engine().CreateObject("Video").AddComponent<VideoPlayer>();
    player.playOnAwake = false;
    player.set_clip(std::move(clip));
    if (width > 0) {
      texture_ = std::make_shared<RenderTexture>(width, height);
      player.set_targetTexture(texture_);
    }
    Record(player);
    return player;
  }
  void Record(VideoPlayer& player) {
    player.prepareCompleted.Add([this](VideoPlayer&) { events_.lines.push_back("prepared"); });
    player.started.Add([this](VideoPlayer&) { events_.lines.push_back("started"); });
    player.loopPointReached.Add([this](VideoPlayer&) {
      events_.lines.push_back("end");
      events_.loop_frames.push_back(engine().time().frameCount());
    });
    player.errorReceived.Add([this](VideoPlayer&, const std::string& message) {
      events_.lines.push_back("error");
      events_.errors.push_back(message);
    });
  }
  // Runs frames until `done` or `limit` frames; the frames run.
  template <class Done>
  int RunUntil(Done done, int limit = 2000) {
    int n = 0;
    while (n < limit && !done()) {
      engine().RunFrame();
      ++n;
    }
    return n;
  }

  hearth::testing::TempDir folder_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<RenderTexture> texture_;
  VideoEvents events_;
};

}  // namespace hearth::engine::test
