#pragma once
// The player's process exit codes; `hearth --help` and docs/player.md explain them.

namespace hearth::player {

struct ExitCode {
  // The game quit normally, or the frame limit was reached after the main script had started.
  static constexpr int kQuit = 0;
  // Start-up failed: the start scene, a failure box on the loading screen, the main script, or
  // start-up still unfinished at the frame limit.
  static constexpr int kStartupFailed = 1;
  // The command line or the configuration file was refused.
  static constexpr int kUsage = 2;
  // The game quit during start-up because of a headless answer (a declined download, an
  // application update).
  static constexpr int kQuitDuringStartup = 3;
  // A script raised an error into the host and --fail-on-script-error was given.
  static constexpr int kScriptError = 4;
  // A replay (--replay) went another way than its recording: the log and the story name the
  // first frame where it did and what differed.
  static constexpr int kReplayDiverged = 5;
};

}  // namespace hearth::player
