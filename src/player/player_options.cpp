/*
 * Turns the command line and an optional JSON file into PlayerOptions. ParseOptions sets the
 * defaults, lets the Add functions bind each option to a field, attaches the JSON reader and then
 * parses, so CLI11 writes straight into the caller's struct. A few options go through Unset first,
 * because leaving them out must keep the start scene's value. Checks that need the scene or a
 * parser of their own are left to Player::Boot.
 */
#include "player/player_options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/application.h"
#include "player/exit_code.h"
#include "player/json_config.h"

namespace hearth::player {

namespace {
constexpr const char* kDescription = "hearth: the native host of a Lua-scripted game, headless";
// The codes named here are the ones Player::Fail and Player::Outcome hand out, so a change there
// needs a change in this text.
constexpr const char* kFooter = R"(
Every option can also be set in the JSON file given with --config, as a member named like the
long option without its dashes ({"resource-mode": "updatable", "sdk": true, "frames": 0,
"set": {"SDKComponent": {"m_IsTestIP": true}}}); the command line wins. Relative paths in the
file are taken from the file's folder.

Exit codes: 0 the game quit normally (or the frame limit came after the main script started);
1 start-up failed (start scene, a failure box on the loading screen, the main script, or start-up
unfinished at the frame limit); 2 the command line or the configuration file was refused;
3 the game quit during start-up after a headless answer (a declined download, an app update);
4 a script raised an error and --fail-on-script-error was given; 5 a replay went another way than
its recording (the log and the story name the frame and what differed).)";

std::string DefaultPersistentPath() {
  // A variable that is set but empty counts as missing. XDG_DATA_HOME=/data gives /data/hearth,
  // and HOME=/home/u alone gives /home/u/.local/share/hearth.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return (std::filesystem::path(xdg) / "hearth").string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return (std::filesystem::path(home) / ".local/share/hearth").string();
  }
  // With neither variable the folder is relative, so it lands wherever the player was started.
  return "hearth-data";
}

// Flags and values whose absence means "as the start scene says".
struct Unset {
  // false here cannot tell "not given" from --no-sdk, so these values mean nothing until CopyUnset
  // has checked that the option was given.
  bool sdk = false, obb_mode = false, test_ip = false, open_pay = false;
  std::string channel_name, web_event_url, obb_cdn_url;
};

void AddContentOptions(CLI::App& app, PlayerOptions& o) {
  // capture_default_str copies the field's present value into the help text, which is why
  // ParseOptions sets the default folders before calling this.
  app.add_option("--data", o.data_path, "the game's folder (holds Assets/Game/Start.scene)")
      ->capture_default_str();
  app.add_option("--content", o.content,
                 "where the resources come from: the content server's address (http://host:port,"
                 " updatable mode) or a content build folder (its package/ or editor/ view)");
  // The check refuses other words while parsing. An option left out is not checked, so its field
  // stays as it was and the scene decides.
  app.add_option("--resource-mode", o.resource_mode,
                 "editor (the source tree), package (packs shipped with the game) or updatable "
                 "(packs brought up to date from the content server); default: the start scene's")
      ->check(CLI::IsMember({"editor", "package", "updatable"}));
  // Left unchecked because any procedure name is allowed; Player::ApplyProcedureOverrides gives
  // "launch" and "development" their special meaning and refuses names it does not know.
  app.add_option("--entrance", o.entrance,
                 "launch (the start-up chain: launch, update, preload, main script), development "
                 "(plain scripts from ./Lua) or a procedure name; default: the start scene's");
  app.add_option("--procedures", o.procedures, "procedure list (overrides the start scene)");
  app.add_option("--version-list-key", o.version_list_key,
                 "public key the version list must be signed with: 64 hex digits, or the .pub "
                 "file hearth-content keygen wrote");
  app.add_option("--builtin-resources", o.builtin_resources,
                 "the engine's built-in resources (the native loading screen); default: "
                 "<data>/Resources");
}

void AddPlatformOptions(CLI::App& app, PlayerOptions& o, Unset& u) {
  app.add_option("--platform", o.platform,
                 "simulate a platform: LinuxPlayer (default), WindowsPlayer, Android (with the "
                 "simulated native SDK), IPhonePlayer, OSXPlayer, ...")
      ->check(CLI::Validator(
          [](std::string& name) {
            // A CLI11 validator returns an empty string to accept a value and the error text to
            // refuse it.
            return engine::PlatformFromName(name) ? std::string() : "unknown platform " + name;
          },
          "PLATFORM"));
  // The '!' makes the second name store false in the same option. Either spelling raises its
  // count, and that is how CopyUnset tells --no-sdk from silence.
  app.add_flag("--sdk,!--no-sdk", u.sdk, "switch the platform SDK on or off (m_IsOpenSDK)");
  app.add_option("--sdk-script", o.sdk_script,
                 "answers of the simulated native SDK (JSON); default: the built-in script");
  app.add_flag("--obb-mode,!--no-obb-mode", u.obb_mode,
               "check the expansion file before the SDK starts (m_IsObbMode)");
  app.add_flag("--test-ip,!--no-test-ip", u.test_ip,
               "the SDK's test-address switch: development version files (m_IsTestIP)");
  app.add_flag("--open-pay,!--no-open-pay", u.open_pay, "payment switch for scripts (m_IsOpenPay)");
  app.add_option("--channel-name", u.channel_name, "channel name for scripts (m_ChannelName)");
  app.add_option("--web-event-url", u.web_event_url,
                 "iOS: the address asked whether to show byte progress (m_WebEvnetUrl)");
  app.add_option("--obb-cdn-url", u.obb_cdn_url,
                 "expansion file address for scripts (m_ObbCdnUrl)");
  // Only collected here. Whether the component and field exist is found out when the start scene
  // is read, and a bad one still ends with the usage code.
  app.add_option("--set", o.scene_fields,
                 "Component.field=value: set an editor field of a start-scene component before it "
                 "starts (value as JSON; other text counts as a string)");
  app.add_option("--width", o.screen_width, "screen width in pixels")->check(CLI::PositiveNumber);
  app.add_option("--height", o.screen_height, "screen height in pixels")
      ->check(CLI::PositiveNumber);
}

void AddRenderOptions(CLI::App& app, PlayerOptions& o) {
  app.add_flag("--window", o.window,
               "show the game in a window (mouse: touch 0, Escape: back) instead of headless");
  // A zero or negative scale is refused, as are such screen sizes, so later code can rely on
  // positive values.
  app.add_option("--window-scale", o.window_scale, "window pixels per screen pixel")
      ->check(CLI::PositiveNumber);
  app.add_flag("--no-render", o.no_render,
               "no renderer at all (faster; for runs that never look at the screen)");
  app.add_option("--screenshot", o.screenshots,
                 "SECONDS:FILE: write the frame at that game time as a PNG; end:FILE the last "
                 "frame (repeatable)");
  app.add_option("--screenshot-every", o.screenshot_every,
                 "SECONDS:FOLDER: write a PNG of the frame every SECONDS of game time");
}

void AddRunOptions(CLI::App& app, PlayerOptions& o) {
  app.add_option("--persistent", o.persistent_path, "writable folder for saves, settings, packs")
      ->capture_default_str();
  app.add_option("--cache", o.cache_path, "temporary cache folder; default: <persistent>/cache");
  // Zero is allowed and means no limit: the loop in Player::Run compares the count only when it is
  // above zero.
  app.add_option("--frames", o.frames, "frames to run; 0 runs until the game quits")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  // Zero is refused because the paced loop multiplies this by the frame number: each deadline
  // would fall on the loop's start and nothing would be paced.
  app.add_option("--frame-time", o.frame_time, "seconds per frame of the deterministic clock")
      ->check(CLI::PositiveNumber);
  app.add_flag("--realtime", o.realtime, "use the real clock");
  app.add_flag("--mute", o.mute,
               "open no sound device and play nothing (sounds still start, end and report)");
  app.add_flag("--paced", o.paced,
               "let each frame take its frame time of real time (servers answer as in a game)");
  app.add_option("--answer", o.answer,
                 "headless answers to the loading screen's boxes: yes (Yes to questions), no (No "
                 "to questions), ok (questions end the run; notices only are confirmed)")
      ->check(CLI::IsMember({"yes", "no", "ok"}))
      ->capture_default_str();
  // The strings are stored as they are. KeyPresses takes them apart during boot, where a malformed
  // entry or an unknown key is refused with the same exit code as a bad option.
  app.add_option("--press", o.presses,
                 "KEY@SECONDS: press a key (Escape, Space, A, ...) for one frame that many seconds "
                 "after the main script started (repeatable)");
  // Everything before the last '@' is text, so it may hold spaces and further '@' signs; the shell
  // needs quotes around such an entry.
  app.add_option(
      "--type", o.typed,
      "TEXT@SECONDS: type the text (one frame's typing, as a keyboard's text events) that "
      "many seconds after the main script started, e.g. into the debugger's console "
      "line; --press Return@SECONDS enters it (repeatable)");
  // Like --tilt below, stored as text and parsed by HeadlessGestures during boot.
  app.add_option("--drag", o.drags,
                 "X1,Y1>X2,Y2@SECONDS+DURATION: a finger drags between two points (screen "
                 "fractions, origin top left) over DURATION seconds, that many seconds after the "
                 "main script started (repeatable)");
  app.add_option("--tilt", o.tilts,
                 "X,Y,Z@SECONDS+DURATION: the gyroscope turns at that rate (radians per second) "
                 "for DURATION seconds, that many seconds after the main script started "
                 "(repeatable)");
  app.add_option("--log-level", o.log_level, "console log level: info, warning, error, off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}))
      ->capture_default_str();
  app.add_option("--log-file", o.log_file, "also write the whole log to this file");
  // Either this or --log-level off is enough for the player to attach no console at all;
  // --log-file is separate and still gets the log.
  app.add_flag("--quiet", o.quiet, "no log on the console (same as --log-level off)");
  app.add_flag("--watch", o.watch,
               "development entrance and editor mode only: reload a script of ./Lua (or of the "
               "editor view) when its file changes and rebind the windows, entities and scenes "
               "running it");
  app.add_flag("--gizmos", o.gizmos,
               "the map markers draw their wire shapes into the debug overlay every frame");
  app.add_flag(
      "--debugger", o.debugger,
      "open the in-game debugger window (ClientApp.Debugger) over the game from the start; "
      "the backquote key or F1 toggles it");
  app.add_flag("--fail-on-script-error", o.fail_on_script_error,
               "end the run with exit code 4 after the first error a script raises (for CI)");
  // A value makes main write the reference and return without booting the game.
  app.add_option(
      "--describe-api", o.describe_api,
      "write the script API reference (markdown) to this file, or - for stdout, and stop");
  // Developer tools: off unless asked for, and on 127.0.0.1 only (docs/developing.md).
  app.add_option("--console", o.console_port,
                 "serve the live Lua console on 127.0.0.1:PORT (0: a free port, logged)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--inspect", o.inspect_port,
                 "serve the browser inspector on http://127.0.0.1:PORT/ (0: a free port, logged)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--profile", o.profile_file,
                 "write the frame profile to this file as a Chrome trace (Perfetto opens it)");
  // The option is kept in a variable so that --replay can name it as its opposite.
  auto* record = app.add_option("--record", o.record_file,
                                "record what enters the game from outside (input, network, web, "
                                "SDK answers, frame times) into FILE");
  // Giving both is a parse error, so Player::OpenRecording never has to choose between them on a
  // parsed command line.
  app.add_option("--replay", o.replay_file,
                 "play FILE back: the recorded frame times, no servers; a run that goes another "
                 "way ends with exit code 5 naming the frame")
      ->excludes(record);
  AddRenderOptions(app, o);
}

void CopyUnset(CLI::App& app, const Unset& u, PlayerOptions& o) {
  // Counts how often the option was given under any of its names. get_option throws for a name
  // that was never added, so these strings must match the ones in AddPlatformOptions.
  const auto given = [&app](const char* name) { return app.get_option(name)->count() > 0; };
  // With --no-sdk the count is 1 and u.sdk is false, so o.sdk becomes false; without either flag
  // the line is skipped and o.sdk keeps its unset state.
  if (given("--sdk")) o.sdk = u.sdk;
  if (given("--obb-mode")) o.obb_mode = u.obb_mode;
  if (given("--test-ip")) o.test_ip = u.test_ip;
  if (given("--open-pay")) o.open_pay = u.open_pay;
  if (given("--channel-name")) o.channel_name = u.channel_name;
  if (given("--web-event-url")) o.web_event_url = u.web_event_url;
  if (given("--obb-cdn-url")) o.obb_cdn_url = u.obb_cdn_url;
}

void UseConfigFile(CLI::App& app, const std::string& file) {
  std::set<std::string> known;
  // The allowed JSON members are read off the options already added, so a new option is accepted
  // in the file without a second list. It also means this has to run after the Add functions.
  for (const CLI::Option* option : app.get_options()) {
    // An option with two names gives its first long one: --sdk,!--no-sdk is known as "sdk", and
    // the file turns it off with false.
    const std::string name = option->get_single_name();
    // Help is no setting, and a configuration file may not name another one.
    if (name != "help" && name != "config") known.insert(name);
  }
  // Members whose relative values are taken from the file's folder instead of the working folder.
  // The names must match the long options above.
  const std::set<std::string> paths = {
      "data",     "content",          "sdk-script",   "persistent", "cache", "builtin-resources",
      "log-file", "version-list-key", "describe-api", "record",     "replay"};
  app.config_formatter(std::make_shared<JsonConfig>(file, known, paths));
}
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, PlayerOptions& options) {
  CLI::App app{kDescription, "hearth"};
  app.footer(kFooter);
  // Both defaults go in before the options are bound, so the help text shows them and a given
  // option replaces them.
  options.data_path = HEARTH_DEFAULT_DATA;
  options.persistent_path = DefaultPersistentPath();
  Unset unset;
  AddContentOptions(app, options);
  AddPlatformOptions(app, options, unset);
  AddRunOptions(app, options);
  app.set_config("--config", "", "JSON configuration file (see below)");
  // Looked up in argv ahead of the real parse, because the JSON reader needs the file's path, for
  // its relative paths, before parsing starts.
  options.config_file = JsonConfig::FindConfigArgument(argc, argv);
  UseConfigFile(app, options.config_file);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as a parse error too. exit prints the help or the message and returns 0
    // only for the former, so help ends with 0 and every refusal is folded into the usage code.
    const int code = app.exit(e);
    return code == 0 ? 0 : ExitCode::kUsage;
  }
  // Only now do the options have their counts.
  CopyUnset(app, unset, options);
  // No exit code means the caller should go on with the options it passed in.
  return std::nullopt;
}

}  // namespace hearth::player
