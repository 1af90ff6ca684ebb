#pragma once
// A real player on the demo's start scene with a development script folder, its developer tools
// on ephemeral loopback ports, and a frame loop on the test's (main) thread while another thread
// plays the developer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "host/devtools/devtools.h"
#include "player/player.h"
#include "support/test_engine.h"

namespace hearth::devtools {

class DevToolsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_.path() / "Lua");
    std::filesystem::current_path(dir_.path());
    Script("main.bytes", R"(
      updates = 0
      game = { alpha = 1, beta = "two" }
      function OnGameUpdate(dt, real) updates = updates + 1 end)");
    Script("prefileList.bytes", "main.bytes");
  }
  void TearDown() override {
    player_.reset();
    std::filesystem::current_path(previous_);
  }

  void Script(const std::string& path, const std::string& text) {
    std::ofstream(dir_.path() / "Lua" / path, std::ios::binary) << text;
  }

  player::PlayerOptions Options() {
    player::PlayerOptions o;
    o.data_path = HEARTH_SOURCE_DIR "/demo";
    o.persistent_path = (dir_.path() / "persistent").string();
    o.quiet = true;
    o.entrance = "development";
    o.frames = 0;
    o.no_render = true;  // the tools never look at the screen
    return o;
  }

  // Boots the player with the tools the options ask for and runs frames until main has run.
  void Boot(player::PlayerOptions options) {
    player_ = std::make_unique<player::Player>(std::move(options));
    ASSERT_TRUE(player_->Boot()) << player_->failure();
    ASSERT_NE(player_->devtools(), nullptr);
    RunFrames(5);
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void Frame() {
    player_->engine().RunFrame();
    player_->devtools()->AfterFrame(++frame_);
  }
  // Runs frames (about 60 a second) until `work`, on another thread, is done.
  template <class F>
  auto WhileRunning(F work) {
    auto result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return result.get();
  }

  hearth::testing::TempDir dir_;
  std::filesystem::path previous_;
  std::unique_ptr<player::Player> player_;
  std::int64_t frame_ = 0;
};

}  // namespace hearth::devtools
