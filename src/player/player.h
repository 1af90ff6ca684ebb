#pragma once
// The player: boots the engine, the framework and the host with the game's start scene and runs
// the frame loop, headless, then reports what happened.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "player/player_options.h"

namespace hearth::player {

class Player {
 public:
  explicit Player(PlayerOptions options);
  ~Player();

  // Loads the start scene; false (with the reason logged) when it cannot.
  bool Boot();
  // Runs the configured frames; returns the process exit code.
  int Run();
  // The script API reference: every class, member and global scripts can reach.
  std::string DescribeScriptApi();
  // The short readable summary of the run.
  std::string Trace() const;

  engine::Engine& engine() { return *engine_; }
  std::int64_t frames_run() const { return frames_run_; }

 private:
  void ApplyProcedureOverrides();
  PlayerOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Resolution native_;
  std::int64_t frames_run_ = 0;
  std::vector<std::string> filled_;
  bool booted_ = false;
};

}  // namespace hearth::player

namespace hearth::player {
// Writes the script API reference to `path` ("-": standard output); returns the exit code.
int WriteScriptApi(Player& player, const std::string& path);
}  // namespace hearth::player
