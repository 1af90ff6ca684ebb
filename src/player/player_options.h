#pragma once
// What the player is told on its command line; everything has a default that runs the demo.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hearth::player {

struct PlayerOptions {
  std::string data_path;         // the game's folder (holds Assets/Game/Start.scene)
  std::string persistent_path;   // the player's writable folder
  std::string platform;          // simulate another platform ("Android", "IPhonePlayer", ...)
  int screen_width = 1280;
  int screen_height = 720;
  std::int64_t frames = 300;     // 0: until the game quits
  double frame_time = 1.0 / 60;  // seconds per frame with the deterministic clock
  bool realtime = false;         // the real clock instead of the deterministic one
  bool paced = false;            // wait out each frame's time, as a game on a screen would
  std::string entrance;          // overrides the start scene's entrance procedure
  std::vector<std::string> procedures;  // overrides the start scene's procedure list
  std::string log_file;
  bool quiet = false;  // no console log (the trace still prints)
  std::string describe_api;  // write the script API reference (markdown) here and stop
};

// Parses argv; returns the exit code to end with when the command line says to stop (help,
// an error), nullopt to go on.
std::optional<int> ParseOptions(int argc, char** argv, PlayerOptions& options);

}  // namespace hearth::player
