#include "player/player_options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>

namespace hearth::player {

namespace {
std::string DefaultPersistentPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return (std::filesystem::path(xdg) / "hearth").string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return (std::filesystem::path(home) / ".local/share/hearth").string();
  }
  return "hearth-data";
}
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, PlayerOptions& options) {
  CLI::App app{"hearth: the native host of a Lua-scripted game"};
  options.data_path = HEARTH_DEFAULT_DATA;
  options.persistent_path = DefaultPersistentPath();
  app.add_option("--data", options.data_path, "the game's folder")->capture_default_str();
  app.add_option("--persistent", options.persistent_path, "writable folder for saves and settings")
      ->capture_default_str();
  app.add_option("--platform", options.platform,
                 "simulate a platform: LinuxPlayer, WindowsPlayer, Android, IPhonePlayer, ...");
  app.add_option("--width", options.screen_width, "screen width in pixels")->check(CLI::PositiveNumber);
  app.add_option("--height", options.screen_height, "screen height in pixels")
      ->check(CLI::PositiveNumber);
  app.add_option("--frames", options.frames, "frames to run; 0 runs until the game quits")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--frame-time", options.frame_time, "seconds per frame of the deterministic clock")
      ->check(CLI::PositiveNumber);
  app.add_flag("--realtime", options.realtime, "use the real clock");
  app.add_flag("--paced", options.paced,
               "let each frame take its frame time of real time (servers answer as in a game)");
  app.add_option("--entrance", options.entrance, "entrance procedure (overrides the start scene); 'development' runs plain scripts from ./Lua");
  app.add_option("--procedures", options.procedures, "procedure list (overrides the start scene)");
  app.add_option("--log-file", options.log_file, "also write the log to this file");
  app.add_flag("--quiet", options.quiet, "no log on the console");
  app.add_option("--describe-api", options.describe_api,
                 "write the script API reference (markdown) to this file, or - for stdout, and stop");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return std::nullopt;
}

}  // namespace hearth::player
