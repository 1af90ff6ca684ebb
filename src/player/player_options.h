#pragma once
// What the player is told on its command line or in its JSON configuration file (the command line
// wins); everything has a default that runs the demo.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hearth::player {

struct PlayerOptions {
  std::string config_file;    // the JSON configuration file the values below came from, if any
  std::string data_path;      // the game's folder (holds Assets/Game/Start.scene)
  std::string content;        // content build folder, or the content server's address
  std::string resource_mode;  // "editor", "package", "updatable"; empty: the start scene's
  std::string entrance;       // "launch", "development" or a procedure; empty: the scene's
  std::vector<std::string> procedures;  // overrides the start scene's procedure list
  std::string platform;          // simulate another platform ("Android", "IPhonePlayer", ...)
  std::optional<bool> sdk;       // SDKComponent.m_IsOpenSDK
  std::string sdk_script;        // answers of the simulated native SDK (JSON)
  std::optional<bool> obb_mode;  // SDKComponent.m_IsObbMode
  std::optional<bool> test_ip;   // SDKComponent.m_IsTestIP
  std::optional<bool> open_pay;  // SDKComponent.m_IsOpenPay
  std::optional<std::string> channel_name;   // SDKComponent.m_ChannelName
  std::optional<std::string> web_event_url;  // SDKComponent.m_WebEvnetUrl
  std::optional<std::string> obb_cdn_url;    // SDKComponent.m_ObbCdnUrl
  std::vector<std::string> scene_fields;     // "Component.field=value" for the start scene
  std::string persistent_path;               // the player's writable folder
  std::string cache_path;         // the temporary cache folder; empty: <persistent>/cache
  std::string builtin_resources;  // the engine's built-in resources; empty: <data>/Resources
  std::string version_list_key;   // hex public key of the version list, or the .pub file
  int screen_width = 1280;
  int screen_height = 720;
  std::int64_t frames = 300;         // 0: until the game quits
  double frame_time = 1.0 / 60;      // seconds per frame with the deterministic clock
  bool realtime = false;             // the real clock instead of the deterministic one
  bool paced = false;                // wait out each frame's time, as a game on a screen would
  bool mute = false;                 // sounds keep their bookkeeping but nothing is opened or heard
  std::string answer = "ok";         // headless answers to the loading screen's boxes: yes, no, ok
  std::vector<std::string> presses;  // "KEY@SECONDS" after the main script started
  std::vector<std::string> typed;    // "TEXT@SECONDS": text typed then
  std::vector<std::string> drags;    // "X1,Y1>X2,Y2@SECONDS+DURATION" (player/gestures.h)
  std::vector<std::string> tilts;    // "X,Y,Z@SECONDS+DURATION"
  std::string log_level = "info";    // console: info, warning, error, off
  std::string log_file;
  bool quiet = false;               // no console log (the story still prints)
  bool watch = false;               // development entrance: reload changed scripts (never in launch)
  bool gizmos = false;              // the map markers draw wire shapes into the debug overlay
  bool debugger = false;            // the in-game debugger window is open from the start
  bool fail_on_script_error = false;  // the first script error ends the run (ExitCode::kScriptError)
  std::string describe_api;         // write the script API reference (markdown) here and stop
  std::optional<int> console_port;  // the live console on 127.0.0.1 (0: a free port)
  std::optional<int> inspect_port;  // the browser inspector on 127.0.0.1 (0: a free port)
  std::string profile_file;         // the frame profile as a Chrome trace
  std::string record_file;          // record what enters the run from outside into this file
  std::string replay_file;          // play a recording back: no servers, its frame times
  // Rendering (docs/rendering.md): headless unless a window is asked for; none at all for runs
  // that never look at the screen.
  bool window = false;
  double window_scale = 1;  // window pixels per screen pixel
  bool no_render = false;
  std::vector<std::string> screenshots;  // "SECONDS:FILE" or "end:FILE"
  std::string screenshot_every;          // "SECONDS:FOLDER"
};

// Parses argv (and the configuration file it names); returns the exit code to end with when the
// command line says to stop (help, an error), nullopt to go on.
std::optional<int> ParseOptions(int argc, char** argv, PlayerOptions& options);

}  // namespace hearth::player
