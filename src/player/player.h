#pragma once
// The player: boots the engine, the framework and the host with the game's start scene (with the
// options' editor fields written into it), installs the native SDK of the simulated platform,
// runs the frame loop headless and tells what happened. Owns the engine, its console and the
// run's watchers.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/replay/recording.h"
#include "player/player_options.h"
#include "player/run_story.h"

namespace hearth::devtools {
class DevTools;
}

namespace hearth::player {

class ConsoleLog;
class KeyPresses;
class HeadlessGestures;
class RenderSession;
class RunWatcher;

class Player {
 public:
  explicit Player(PlayerOptions options);
  ~Player();

  // Loads the start scene; false (with the reason logged and exit_code() set) when it cannot.
  bool Boot();
  // Runs the configured frames; returns the process exit code (ExitCode).
  int Run();
  // The script API reference: every class, member and global scripts can reach.
  std::string DescribeScriptApi();
  // The short readable summary of the run, with its story.
  std::string Trace() const;

  engine::Engine& engine() { return *engine_; }
  std::int64_t frames_run() const { return frames_run_; }
  int exit_code() const { return exit_code_; }
  // Why the run failed, empty when it did not.
  const std::string& failure() const { return failure_; }
  const RunStory& story() const { return story_; }
  // The developer tools the options asked for, or nullptr.
  devtools::DevTools* devtools() const { return devtools_.get(); }

 private:
  bool Fail(int exit_code, const std::string& message);
  bool ReadStartScene(std::string& scene);
  bool StartRenderer();
  bool ReadProjectSettings();
  bool ReadKeyPresses();
  bool InstallNativeSdk();
  // --record and --replay: the recording, active from before the start scene is loaded.
  bool OpenRecording(const std::string& scene);
  void OnDivergence(std::int64_t frame, const std::string& what);
  void FinishRecording();
  bool LoadStartScene(const std::string& scene);
  bool ApplyProcedureOverrides();
  void StartWatching();
  bool StartDevTools();
  // --watch and --fail-on-script-error: developer switches, set up once the scene is loaded.
  void ApplyDeveloperSwitches();
  void OnScriptError(const std::string& frame, const std::string& message);
  void AfterFrame();
  void Finish();
  int Outcome(bool quit);

  PlayerOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<ConsoleLog> console_;
  std::unique_ptr<RunWatcher> watcher_;
  std::unique_ptr<KeyPresses> presses_;
  std::unique_ptr<HeadlessGestures> gestures_;
  std::unique_ptr<devtools::DevTools> devtools_;
  std::unique_ptr<RenderSession> render_;
  std::unique_ptr<engine::Recording> recording_;
  std::unique_ptr<engine::Recording::Activation> recording_active_;
  std::string recording_error_;  // why the recording could not be completed
  RunStory story_;
  engine::Resolution native_;
  std::int64_t frames_run_ = 0;
  std::vector<std::string> filled_;
  bool booted_ = false;
  int exit_code_ = 0;
  std::string failure_;
  std::string script_error_;
  std::chrono::steady_clock::time_point created_ =
      std::chrono::steady_clock::now();  // the first script error, when it ended the run
};

// Writes the script API reference to `path` ("-": standard output); returns the exit code.
int WriteScriptApi(Player& player, const std::string& path);

}  // namespace hearth::player
