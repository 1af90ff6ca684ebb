/*
 * Carries one headless run from options to exit code. The constructor builds the engine and
 * registers the host's types, Boot prepares the start scene and everything that must exist around
 * it, and Run steps frames until a quit, the frame limit or a replay divergence. Finish then
 * settles exit_code_ and failure_, and Trace prints them with the story. Several parts are
 * optional (render_, devtools_, recording_, console_), and a null pointer means that part takes no
 * part in the run. The host keeps class-level state, so players may follow one another in a
 * process but must not overlap.
 */
#include "player/player.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/asset_extensions.h"
#include "engine/audio/audio.h"
#include "engine/files.h"
#include "engine/object_template.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "framework/core/procedure_component.h"
#include "framework/resource/builtin_resources.h"
#include "framework/resource/crypt_utility.h"
#include "framework/resource/resource_component.h"
#include "host/app/client_app.h"
#include "host/authoring/map_gizmos.h"
#include "host/devtools/debugger_component.h"
#include "host/devtools/devtools.h"
#include "host/host.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_watcher.h"
#include "host/startup/procedure_types.h"
#include "host/ui/ui_extension.h"
#include "native/native_sdk_factory.h"
#include "native/recorded_native_sdk.h"
#include "native/simulated_sdk_script.h"
#include "player/console_log.h"
#include "player/exit_code.h"
#include "player/gestures.h"
#include "player/key_presses.h"
#include "player/render_session.h"
#include "player/run_watcher.h"
#include "player/scene_field_overrides.h"

namespace hearth::player {

namespace {
constexpr const char* kStartScene = "Assets/Game/Start";
// Only the total that Trace prints beside the number of filled entries; nothing here checks
// filled_ against it.
constexpr std::size_t kRegistrySize = 26;
constexpr const char* kBuiltinFolder = "Resources";
constexpr std::string_view kDevelopmentEntrance = "development";
constexpr std::string_view kLaunchEntrance = "launch";
constexpr const char* kLaunchProcedure = "ProcedureLaunch";
constexpr const char* kDevelopmentProcedure = "ProcedurePCLua";
constexpr const char* kLuaProcedure = "ProcedureLua";
// The start-up chain in the order it runs; the launch procedure picks the mode's branch.
const std::vector<std::string> kLaunchChain = {kLaunchProcedure,       "ProcedureUpdatableMode",
                                               "ProcedurePackageMode", "ProcedureEditorMode",
                                               "ProcedurePreLoad",     kLuaProcedure};

engine::EngineConfig MakeConfig(const PlayerOptions& o) {
  engine::EngineConfig config;
  // A name that is not a platform leaves the config's own default in place; ParseOptions refuses
  // such names before they get here.
  if (auto p = engine::PlatformFromName(o.platform)) config.application.platform = *p;
  const std::filesystem::path persistent(o.persistent_path);
  config.application.data_path = o.data_path;
  config.application.streaming_assets_path = std::filesystem::path(o.data_path) / "StreamingAssets";
  config.application.persistent_data_path = persistent;
  // Without --cache the cache lives inside the persistent folder, so moving that folder with
  // --persistent moves both.
  config.application.temporary_cache_path =
      o.cache_path.empty() ? persistent / "cache" : std::filesystem::path(o.cache_path);
  config.application.screen_width = o.screen_width;
  config.application.screen_height = o.screen_height;
  config.log_file = o.log_file;
  config.log_console = false;            // the player's console prints, at the chosen level
  config.application.batch_mode = true;  // this player has no window
  return config;
}

std::unique_ptr<engine::Clock> MakeClock(const PlayerOptions& o) {
  if (o.realtime) return std::make_unique<engine::RealClock>();
  // frame_time also sets the deadlines of a paced run in Run, so with this clock and --paced each
  // frame's game time and real time are meant to match.
  return std::make_unique<engine::FixedStepClock>(o.frame_time);
}

// The host's class-level state, as a fresh process has it: tests run several players in one.
void ResetHostStatics() {
  ClientApp::ResetStatics();
  CryptUtility::Reset();
  UIExtension::ResetLists();
}

std::string StartScenePath() {
  return std::string(kStartScene) + engine::kSceneExtension;
}

std::filesystem::path BuiltinFolder(const PlayerOptions& o) {
  // Made absolute against the working folder of this moment, so a later change of that folder does
  // not move it.
  if (!o.builtin_resources.empty()) return std::filesystem::absolute(o.builtin_resources);
  return std::filesystem::absolute(std::filesystem::path(o.data_path) / kBuiltinFolder);
}

// The player has no window of its own: unless the environment names an SDL audio driver, it
// mixes into SDL's dummy driver (sounds run at their real pace, nothing is heard).
void ConfigureAudio(engine::Engine& engine, const PlayerOptions& o) {
  engine::AudioOptions audio;
  audio.muted = o.mute;
  // Only a missing variable selects the dummy driver; one that is set but empty counts as set and
  // leaves the choice to SDL.
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) audio.driver = "dummy";
  engine::Audio::Of(engine).Configure(audio);
}
}  // namespace

Player::Player(PlayerOptions options) : options_(std::move(options)) {
  // First of all, because the engine and the host types set up below must not meet values left by
  // an earlier player.
  ResetHostStatics();
  engine_ = std::make_unique<engine::Engine>(MakeConfig(options_), MakeClock(options_));
  const bool console = !options_.quiet && options_.log_level != "off";
  // Attached right after the engine is made, so the messages of the remaining set-up already reach
  // the console.
  if (console) console_ = std::make_unique<ConsoleLog>(engine_->log(), options_.log_level);
  if (engine_->application().platform() == engine::RuntimePlatform::Android) {
    engine_->set_android(std::make_unique<engine::SimulatedAndroidBridge>());
  }
  framework::BuiltinResources::Of(*engine_).SetFolder(BuiltinFolder(options_));
  // Kept from before the game runs: Trace reports this as the native size even if the game asks
  // for another resolution later.
  native_ = engine_->screen().currentResolution();
  ConfigureAudio(*engine_, options_);
  // The factories have to be filled before Boot, which hands them to the scene's field overrides
  // and then loads the scene's components.
  RegisterHost(engine_->factories());
  RegisterProcedureTypes(framework::Procedures(*engine_));
}

// The resets spell out an order the members would not give by themselves: in reverse order of
// declaration recording_ would go before engine_, while the engine's components still ask for it.
Player::~Player() {
  // All three hold log callbacks of the engine's logger; the render session points into the
  // engine's renderer.
  render_.reset();
  devtools_.reset();
  watcher_.reset();
  console_.reset();
  engine_.reset();
  // After the engine: its components ask for the recording until they are gone.
  recording_active_.reset();
  // After recording_active_, which was built on a reference to this object.
  recording_.reset();
  ResetHostStatics();
}

// Always returns false, so a boot step can record its exit code and reason and leave in one
// statement. The first failing step ends Boot, so its reason is not overwritten by a later one.
bool Player::Fail(int exit_code, const std::string& message) {
  exit_code_ = exit_code;
  failure_ = message;
  engine_->log().Error(message);
  return false;
}

bool Player::Boot() {
  std::string scene;
  // The order carries dependencies. The scene text is read before OpenRecording, which hashes it;
  // the recording exists before InstallNativeSdk, which may wrap the SDK in it; and the scene is
  // loaded before ApplyProcedureOverrides, which edits a component of that scene. The chain stops
  // at the first false, with exit_code_ and failure_ already set by Fail.
  if (!StartRenderer() || !ReadProjectSettings() || !ReadStartScene(scene) || !ReadKeyPresses() ||
      !OpenRecording(scene) || !InstallNativeSdk() || !LoadStartScene(scene) ||
      !ApplyProcedureOverrides()) {
    return false;
  }
  StartWatching();
  if (!StartDevTools()) return false;
  // Last, because the switches look up components of the loaded scene and may add a listener that
  // writes to the story.
  ApplyDeveloperSwitches();
  booted_ = true;
  return true;
}

// The renderer before the scene, so the first frame is drawn (docs/rendering.md).
bool Player::StartRenderer() {
  auto session = RenderSession::Start(*engine_, options_);
  if (!session) return Fail(ExitCode::kStartupFailed, session.error());
  render_ = std::move(*session);
  return true;
}

// The game folder's layer names, tags and layer matrix, when it has a settings file.
bool Player::ReadProjectSettings() {
  auto settings = engine::ReadProjectSettings(options_.data_path);
  if (!settings) return Fail(ExitCode::kStartupFailed, settings.error());
  // Two levels of result: an error was handled above, and an empty value means there is nothing to
  // apply, so the engine's defaults stay.
  if (*settings) engine::ApplyProjectSettings(*engine_, **settings);
  return true;
}

// The start scene's text with the options' editor fields written into it.
bool Player::ReadStartScene(std::string& scene) {
  const std::filesystem::path file = std::filesystem::path(options_.data_path) / StartScenePath();
  const auto text = engine::ReadFileText(file);
  if (!text)
    return Fail(ExitCode::kStartupFailed,
                fmt::format("cannot read the start scene {}", file.string()));
  try {
    // The result, not the file's text, is what gets loaded and hashed for a recording, so a
    // changed --set value also changes the fingerprint.
    scene = SceneFieldOverrides::Apply(*text, SceneFieldOverrides::FromOptions(options_),
                                       engine_->factories());
  } catch (const OverrideError& e) {
    // A field that cannot be set is the command line's fault and ends with the usage code, whereas
    // an unreadable scene above counts as a failed start-up.
    return Fail(ExitCode::kUsage, e.what());
  }
  return true;
}

bool Player::ReadKeyPresses() {
  try {
    // Both lists are parsed before the first frame and before a recording is opened, so a
    // malformed entry ends the run at once instead of when its time comes.
    presses_ = std::make_unique<KeyPresses>(options_.presses, options_.typed);
    gestures_ = std::make_unique<HeadlessGestures>(options_.drags, options_.tilts);
  } catch (const KeyPressError& e) {
    return Fail(ExitCode::kUsage, e.what());
  } catch (const GestureError& e) {
    return Fail(ExitCode::kUsage, e.what());
  }
  return true;
}

// The simulated SDK where the platform has a bridge (Android), the null one elsewhere.
bool Player::InstallNativeSdk() {
  // Left empty without --sdk-script, which selects the built-in answers.
  std::optional<std::filesystem::path> script;
  if (!options_.sdk_script.empty()) script = options_.sdk_script;
  try {
    std::shared_ptr<native::NativeSdk> sdk =
        native::MakeNativeSdk(*engine_, engine_->application().platform(), script);
    // The wrapper takes over the SDK and stands in front of it, so SDK traffic passes through the
    // recording. Where no SDK was made there is nothing to wrap, and the null pointer is installed
    // as it is.
    if (recording_ && sdk) {
      sdk = std::make_shared<native::RecordedNativeSdk>(*engine_, *recording_, std::move(sdk));
    }
    native::InstallNativeSdk(*engine_, std::move(sdk));
  } catch (const native::SdkScriptError& e) {
    return Fail(ExitCode::kUsage, fmt::format("the SDK script was refused: {}", e.what()));
  }
  return true;
}

// The fingerprint is the player's version and the start scene as the options made it: a replay
// of another build says so at once, and the run's checks find the frame where it went another way.
bool Player::OpenRecording(const std::string& scene) {
  // The usual case: recording_ stays null, and the other methods test it before use.
  if (options_.record_file.empty() && options_.replay_file.empty()) return true;
  const std::string fingerprint = engine::RecordingHash(scene);
  try {
    if (!options_.record_file.empty()) {
      recording_ = engine::Recording::Create(options_.record_file, HEARTH_VERSION, fingerprint);
    } else {
      recording_ = engine::Recording::Open(options_.replay_file);
    }
  } catch (const engine::RecordingError& e) {
    return Fail(ExitCode::kUsage, e.what());
  }
  // A mismatch is a warning and not a refusal: the replay still runs and ends only if it really
  // goes another way.
  if (recording_->replaying() && (recording_->fingerprint() != fingerprint ||
                                  recording_->recorded_version() != HEARTH_VERSION)) {
    const std::string note = fmt::format(
        "replay: {} was recorded by hearth {} with start scene {}; this is hearth {} with start "
        "scene {}: the first divergence will be named",
        options_.replay_file, recording_->recorded_version(), recording_->fingerprint(),
        HEARTH_VERSION, fingerprint);
    engine_->log().Warning(note);
    story_.Note(0, note);
  }
  // Set before the recording is activated, so a divergence found while the start scene loads is
  // reported too.
  recording_->set_divergence_sink(
      [this](std::int64_t frame, const std::string& what) { OnDivergence(frame, what); });
  recording_active_ = std::make_unique<engine::Recording::Activation>(*recording_);
  // The story keeps a plain pointer to the recording; FinishRecording takes it back once the
  // recording is complete.
  story_.set_recording(recording_.get());
  return true;
}

// Only reports. The loop in Run sees diverged() and stops, and Outcome turns it into the exit
// code.
void Player::OnDivergence(std::int64_t frame, const std::string& what) {
  const std::string line = fmt::format("replay diverged at frame {}: {}", frame, what);
  engine_->log().Error(line);
  story_.Note(frame, line);
}

// Recording: the end goes to the file. Replay: a recording with more in it diverged at its end.
void Player::FinishRecording() {
  if (!recording_) return;
  try {
    recording_->Finish();
  } catch (const engine::RecordingError& e) {
    // Kept for later instead of ending here: Finish decides whether it changes the exit code,
    // since a run that already failed keeps its own reason.
    recording_error_ = e.what();
  }
  story_.set_recording(nullptr);
}

bool Player::LoadStartScene(const std::string& scene) {
  // Remembered before loading, because afterwards active_scene() may be the new scene. The old one
  // is unloaded only when another scene became active and it holds no root objects.
  engine::Scene* untitled = &engine_->active_scene();
  try {
    engine::LoadScene(*engine_, scene, StartScenePath());
  } catch (const engine::TemplateError& e) {
    return Fail(ExitCode::kStartupFailed, fmt::format("start scene rejected: {}", e.what()));
  }
  // The start scene replaces the engine's first, empty scene, as a launch does: the start scene
  // is then the one the engine falls back to when the game unloads its active scene.
  if (untitled != &engine_->active_scene() && untitled->GetRootGameObjects().empty())
    engine_->UnloadScene(*untitled);
  return true;
}

void Player::StartWatching() {
  watcher_ = std::make_unique<RunWatcher>(*engine_, story_, options_.answer);
  // Passes on the moment this Player was constructed, not the moment watching begins, so the time
  // spent booting is included.
  watcher_->set_started(created_);
  const std::string policy =
      fmt::format("headless answers to the loading screen's boxes: {}", options_.answer);
  engine_->log().Info(policy);
  story_.Add(0, policy);
}

bool Player::StartDevTools() {
  devtools::DevToolsOptions tools;
  tools.console_port = options_.console_port;
  tools.inspect_port = options_.inspect_port;
  tools.profile_file = options_.profile_file;
  // With no tool asked for, devtools_ stays null and the frame loop skips it.
  if (!tools.any()) return true;
  devtools_ = std::make_unique<devtools::DevTools>(*engine_, std::move(tools));
  if (auto started = devtools_->Start(); !started) {
    return Fail(ExitCode::kUsage, fmt::format("developer tools: {}", started.error()));
  }
  return true;
}

void Player::ApplyDeveloperSwitches() {
  if (options_.watch) {
    // The mode is asked of the loaded component and not of the options, because the start scene
    // may be what chose it. A scene without the component counts as not being in editor mode.
    const auto* resource = framework::GetComponent<framework::ResourceComponent>(*engine_);
    const bool editor_mode =
        resource != nullptr && resource->resource_mode() == framework::ResourceMode::Editor;
    // Development reloads in any mode, launch only in editor mode: launch with updatable packs
    // falls through to the warning, and the run goes on without reloading.
    if (options_.entrance == kDevelopmentEntrance ||
        (options_.entrance == kLaunchEntrance && editor_mode)) {
      engine_->Context<ScriptReloadSettings>().watch = true;
    } else {
      // A shipped game's entrance runs what its packs delivered and never reloads it.
      engine_->log().Warning(
          "--watch is ignored: scripts are reloaded only in the development entrance (--entrance "
          "development) and in editor mode (--resource-mode editor), never from a game's packs");
    }
  }
  if (options_.gizmos) ShowMapGizmos(*engine_);
  if (options_.debugger && !devtools::OpenDebugger(*engine_)) {
    engine_->log().Warning("--debugger: the start scene has no DebuggerComponent");
  }
  if (options_.fail_on_script_error) {
    if (auto* lua = framework::GetComponent<LuaComponent>(*engine_)) {
      // The listener holds this Player, which is sound because the destructor destroys the engine,
      // and the component with it, while the Player still exists.
      lua->errors().AddListener([this](const std::string& frame, const std::string& message) {
        OnScriptError(frame, message);
      });
    }
  }
}

void Player::OnScriptError(const std::string& frame, const std::string& message) {
  // Only the first error counts. Later ones, such as those raised while the game is quitting, must
  // not replace the reason the run ended.
  if (!script_error_.empty()) return;
  // Keeps the first line and drops a traceback: "boom\nstack..." becomes "boom". Without a newline
  // find gives npos, and substr then takes the whole message.
  script_error_ = fmt::format("{}: {}", frame, message.substr(0, message.find('\n')));
  // frames_run_ grows only after RunFrame returns, so an error raised inside the third frame finds
  // it at 2 and is noted at 3.
  story_.Add(frames_run_ + 1,
             fmt::format("script error ({}); --fail-on-script-error ends the run", script_error_));
  // The normal quit path: the game hears OnApplicationQuit, the story and the trace are written.
  engine_->application().Quit(ExitCode::kScriptError);
  ClientApp::Quit();
}

bool Player::ApplyProcedureOverrides() {
  auto* procedures = framework::GetComponent<framework::ProcedureComponent>(*engine_);
  // A scene without a procedure component has no chain to change, which is not an error; Outcome
  // likewise accepts a run in which no procedure was seen.
  if (procedures == nullptr) return true;
  // A reference into the component, so the edits below change what the chain will use.
  auto& list = procedures->m_AvailableProcedureTypeNames;
  if (options_.entrance == kDevelopmentEntrance) {
    // Plain scripts from ./Lua, no content: the development procedure chain.
    list = {kDevelopmentProcedure, kLuaProcedure};
    procedures->m_EntranceProcedureTypeName = kDevelopmentProcedure;
  } else if (options_.entrance == kLaunchEntrance) {
    list = kLaunchChain;
    procedures->m_EntranceProcedureTypeName = kLaunchProcedure;
  } else {
    // Any other entrance is a procedure name. The list and the entrance can be replaced
    // separately, and an entrance missing from the list is appended: procedures A and B with
    // entrance C give A, B, C, starting at C. With neither option the scene's values stand.
    if (!options_.procedures.empty()) list = options_.procedures;
    if (!options_.entrance.empty()) {
      procedures->m_EntranceProcedureTypeName = options_.entrance;
      if (std::find(list.begin(), list.end(), options_.entrance) == list.end()) {
        list.push_back(options_.entrance);
      }
    }
  }
  const framework::ProcedureTypes& types = framework::Procedures(*engine_);
  // Names that came from the scene are checked as well, so an unknown procedure is refused here
  // and not in the middle of start-up.
  for (const std::string& name : list) {
    if (!types.Has(name))
      return Fail(
          ExitCode::kUsage,
          fmt::format(
              "this player has no procedure '{}' (from the start scene or --entrance/--procedures)",
              name));
  }
  return true;
}

std::string Player::DescribeScriptApi() {
  // main asks for this without booting, so no scene has supplied a LuaComponent; a temporary
  // object carries one just long enough to be described. Without a script environment the text is
  // empty.
  auto& object = engine_->CreateObject("ScriptApi");
  auto& lua = object.AddComponent<LuaComponent>();
  std::string text = lua.Env() != nullptr ? lua.Env()->Describe() : std::string();
  engine_->Destroy(object, true);
  return text;
}

int Player::Run() {
  // Callers may boot first, as main does to print the reason itself, or leave it to Run. A failed
  // boot returns its code without a frame having run.
  if (!booted_ && !Boot()) return exit_code_;
  // Taken after booting, so load time does not use up the time of the first paced frames.
  const auto start = std::chrono::steady_clock::now();
  const auto frame = std::chrono::duration<double>(options_.frame_time);
  while (options_.frames <= 0 || frames_run_ < options_.frames) {
    const bool running = engine_->RunFrame();
    // Counted before any of the exits below, so the frame in which the engine stopped is included.
    ++frames_run_;
    // The registry is read after the first frame, once every component has started.
    if (frames_run_ == 1) filled_ = ClientApp::FilledEntries();
    if (!running) break;
    // Tested before and after AfterFrame, because the frame itself and the work done after it can
    // each diverge. Stopping at once keeps further input and story lines off a run that no longer
    // matches its recording.
    if (recording_ && recording_->diverged()) break;
    AfterFrame();
    if (recording_ && recording_->diverged()) break;
    if (options_.paced) {
      // Deadlines are counted from the loop's start and not from the previous frame, so errors do
      // not add up: at 0.02 s per frame, frame 50 waits until 1.0 s. A late frame does not wait at
      // all, and the following ones catch up.
      std::this_thread::sleep_until(
          start +
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame * frames_run_));
    }
  }
  // Before Shutdown, since the session points into the engine's renderer.
  if (render_) render_->Finish();
  // Before Shutdown as well: Finish takes an engine that is no longer running as a sign that the
  // game quit, so shutting down first would turn a frame limit into a quit.
  Finish();
  if (engine_->running()) engine_->Shutdown();
  if (devtools_) devtools_->Stop();
  return exit_code_;
}

void Player::AfterFrame() {
  if (render_) render_->AfterFrame();
  if (devtools_) devtools_->AfterFrame(frames_run_);
  // Before the presses and gestures, which ask the watcher whether the main script has started;
  // the other way round they would learn of it a frame late. What they inject is there for the
  // next frame.
  watcher_->AfterFrame(frames_run_);
  presses_->AfterFrame(*engine_, watcher_->main_started(), frames_run_, story_);
  gestures_->AfterFrame(*engine_, watcher_->main_started(), frames_run_, story_);
}

void Player::Finish() {
  const engine::Application& app = engine_->application();
  // A quit requested during the last allowed frame counts as a quit, not as the frame limit.
  const bool quit = !engine_->running() || app.quit_requested();
  const int app_code = app.exit_code();
  // A diverged run already has its closing line from OnDivergence.
  if (!recording_ || !recording_->diverged()) {
    story_.Add(frames_run_, !quit           ? std::string("frame limit reached")
                            : app_code == 0 ? std::string("quit")
                                            : fmt::format("quit with exit code {}", app_code));
  }
  // Between the story's last line, which is added while the recording is still attached, and
  // Outcome, which must know whether the replay ended with entries left over.
  FinishRecording();
  exit_code_ = Outcome(quit);
  // A recording the disk did not take is refused as a --record file that cannot be written is.
  if (!recording_error_.empty() && exit_code_ == ExitCode::kQuit) {
    exit_code_ = ExitCode::kUsage;
    failure_ = recording_error_;
  }
  if (!failure_.empty()) engine_->log().Error(failure_);
}

// The exit code of a run that ended so, with failure_ saying why when it is not 0.
int Player::Outcome(bool quit) {
  // The tests below run from the most specific cause to the least, and the first match wins. Each
  // one returning a code other than kQuit also sets failure_.
  const int app_code = engine_->application().exit_code();
  const std::string procedure = watcher_->last_procedure();
  if (recording_ && recording_->diverged()) {
    failure_ = fmt::format("the replay of {} diverged at frame {}: {}", options_.replay_file,
                           recording_->divergence_frame(), recording_->divergence());
    return ExitCode::kReplayDiverged;
  }
  // Before the quit codes, because OnScriptError itself quits with kScriptError; tested later,
  // that quit would be reported as the game's own.
  if (!script_error_.empty()) {
    failure_ = fmt::format("a script raised an error (--fail-on-script-error): {}", script_error_);
    return ExitCode::kScriptError;
  }
  // After start-up a code is the game's own (os.exit, Application.Quit): the run ends with it.
  if (quit && app_code != 0 && watcher_->main_started()) {
    failure_ = fmt::format("the game quit with exit code {}", app_code);
    // Passed through unchanged, so it can equal one of the player's own codes; failure_ tells them
    // apart.
    return app_code;
  }
  if (quit && app_code != 0) {
    // The cause the watcher noted is more telling than a number, so the code is named only when
    // there is none.
    const std::string cause = watcher_->failure_cause();
    failure_ = fmt::format(
        "start-up failed: {}",
        (cause.empty() ? fmt::format("the game quit with exit code {} (the log says why)", app_code)
                       : cause));
    return ExitCode::kStartupFailed;
  }
  // Without a procedure chain there is no start-up to finish.
  if (procedure.empty() || watcher_->main_started()) return ExitCode::kQuit;
  // The quit code is 0 here, yet the main script never started, for instance after a declined
  // download.
  if (quit) {
    failure_ = fmt::format("the game quit during start-up, in {}", procedure);
    return ExitCode::kQuitDuringStartup;
  }
  // What remains is the frame limit: 600 frames ending in ProcedurePreLoad read "did not finish
  // within 600 frames (still in ProcedurePreLoad)".
  failure_ = fmt::format("start-up failed: start-up did not finish within {} frames (still in {})",
                         frames_run_, procedure);
  return ExitCode::kStartupFailed;
}

std::string Player::Trace() const {
  std::ostringstream out;
  const engine::Application& app = engine_->application();
  out << "hearth " << HEARTH_VERSION << "\n";
  // The host's platform name comes first when the game has set one; the engine's is the fallback.
  out << "  platform:    "
      << (ClientApp::runPlatform.empty() ? app.platform_name() : ClientApp::runPlatform) << "\n";
  out << "  screen:      " << native_.width << "x" << native_.height << "\n";
  // Both sides must be positive to count as a request; otherwise the run rendered at the native
  // size.
  if (ClientApp::scaleWidth > 0 && ClientApp::scaleHeight > 0) {
    out << "  render:      " << ClientApp::scaleWidth << "x" << ClientApp::scaleHeight
        << " (full-screen resolution requested)\n";
  } else {
    out << "  render:      native " << native_.width << "x" << native_.height << "\n";
  }
  out << "  registry:    " << filled_.size() << " of " << kRegistrySize << " filled:";
  for (const auto& name : filled_) out << " " << name;
  out << "\n";
  // Null until Boot has reached StartWatching, so a trace taken earlier leaves this block out.
  if (watcher_ != nullptr) {
    out << "  downloaded:  " << watcher_->bytes_downloaded() << " bytes in "
        << watcher_->packs_downloaded() << " packs\n";
    out << "  windows:     " << watcher_->windows_opened() << " opened\n";
    out << "  entities:    " << watcher_->entities_shown() << " shown, "
        << watcher_->entities_hidden() << " hidden; " << watcher_->triggers_entered()
        << " trigger contacts\n";
    if (const std::string scenes = watcher_->scenes().Summary(); !scenes.empty()) {
      out << "  scenes:      " << scenes << "\n";
    }
    if (watcher_->errors_logged() > 0) {
      out << "  errors:      " << watcher_->errors_logged() << " logged (the log has them)\n";
    }
  }
  // The engine's clock, not the wall clock: without --realtime it reports the time the fixed steps
  // added up to, however long the run took.
  const double seconds = engine_->time().realtimeSinceStartup();
  out << "  frames run:  " << frames_run_ << " (" << seconds << " s of "
      << (options_.realtime ? "real" : "deterministic") << " time)\n";
  out << "  exit code:   " << exit_code_ << "\n";
  if (!failure_.empty()) out << "  failure:     " << failure_ << "\n";
  out << story_.Text();
  return out.str();
}

namespace {
constexpr const char* kScriptApiHeader =
    "# Script API\n\n"
    "Every class, member and global function the game's scripts can reach. Generated by\n"
    "`hearth --describe-api docs/scripting.md` from the registrations themselves; a test keeps\n"
    "it current.\n\n";
}  // namespace

int WriteScriptApi(Player& player, const std::string& path) {
  // The whole text is built before the target is opened.
  const std::string text = kScriptApiHeader + player.DescribeScriptApi();
  if (path == "-") {
    std::cout << text;
    return 0;
  }
  try {
    // Written atomically, so a failed write does not leave half a reference in place of the old
    // one.
    engine::WriteFileAtomic(path, text);
  } catch (const engine::FileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace hearth::player
