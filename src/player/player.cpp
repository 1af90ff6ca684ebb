#include "player/player.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <iostream>
#include <sstream>

#include "engine/asset_extensions.h"
#include "engine/files.h"
#include "engine/object_template.h"
#include "engine/scene_loader.h"
#include "framework/procedure_component.h"
#include "host/app/client_app.h"
#include "host/app/component_types.h"
#include "host/luahost/lua_component.h"
#include "host/startup/procedure_types.h"
#include "host/timers/timer_component.h"

namespace hearth::player {

namespace {
constexpr const char* kStartScene = "Assets/Game/Start";
constexpr std::size_t kRegistrySize = 26;
constexpr std::string_view kDevelopmentEntrance = "development";

engine::EngineConfig MakeConfig(const PlayerOptions& o) {
  engine::EngineConfig config;
  if (!o.platform.empty()) {
    if (auto p = engine::PlatformFromName(o.platform)) config.application.platform = *p;
  }
  config.application.data_path = o.data_path;
  config.application.streaming_assets_path = std::filesystem::path(o.data_path) / "StreamingAssets";
  config.application.persistent_data_path = o.persistent_path;
  config.application.temporary_cache_path = std::filesystem::path(o.persistent_path) / "cache";
  config.application.screen_width = o.screen_width;
  config.application.screen_height = o.screen_height;
  config.log_file = o.log_file;
  config.log_console = !o.quiet;
  config.application.batch_mode = true;  // this player has no window
  return config;
}

std::unique_ptr<engine::Clock> MakeClock(const PlayerOptions& o) {
  if (o.realtime) return std::make_unique<engine::RealClock>();
  return std::make_unique<engine::FixedStepClock>(o.frame_time);
}
}  // namespace

Player::Player(PlayerOptions options) : options_(std::move(options)) {
  ClientApp::ResetStatics();
  engine_ = std::make_unique<engine::Engine>(MakeConfig(options_), MakeClock(options_));
  if (!options_.platform.empty() && !engine::PlatformFromName(options_.platform)) {
    engine_->log().Warning("unknown platform '" + options_.platform + "'; running as " +
                           engine_->application().platform_name());
  }
  if (engine_->application().platform() == engine::RuntimePlatform::Android) {
    engine_->set_android(std::make_unique<engine::SimulatedAndroidBridge>());
  }
  native_ = engine_->screen().currentResolution();
  RegisterComponentTypes(engine_->factories());
  RegisterProcedureTypes(framework::Procedures(*engine_));
}

Player::~Player() {
  engine_.reset();
  ClientApp::ResetStatics();
}

bool Player::Boot() {
  const std::string scene_path = std::string(kStartScene) + engine::kSceneExtension;
  const std::filesystem::path file = std::filesystem::path(options_.data_path) / scene_path;
  const auto text = engine::ReadFileText(file);
  if (!text) {
    engine_->log().Error("cannot read the start scene " + file.string());
    return false;
  }
  try {
    engine::LoadScene(*engine_, *text, scene_path);
  } catch (const engine::TemplateError& e) {
    engine_->log().Error(std::string("start scene rejected: ") + e.what());
    return false;
  }
  ApplyProcedureOverrides();
  booted_ = true;
  return true;
}

void Player::ApplyProcedureOverrides() {
  auto* procedures = framework::GetComponent<framework::ProcedureComponent>(*engine_);
  if (procedures == nullptr) return;
  if (options_.entrance == kDevelopmentEntrance) {
    // Plain scripts from ./Lua, no content server: the development procedure chain.
    procedures->m_AvailableProcedureTypeNames = {"ProcedurePCLua", "ProcedureLua"};
    procedures->m_EntranceProcedureTypeName = "ProcedurePCLua";
    return;
  }
  if (!options_.procedures.empty()) procedures->m_AvailableProcedureTypeNames = options_.procedures;
  if (!options_.entrance.empty()) {
    procedures->m_EntranceProcedureTypeName = options_.entrance;
    auto& list = procedures->m_AvailableProcedureTypeNames;
    if (std::find(list.begin(), list.end(), options_.entrance) == list.end()) {
      list.push_back(options_.entrance);
    }
  }
}

std::string Player::DescribeScriptApi() {
  auto& object = engine_->CreateObject("ScriptApi");
  auto& lua = object.AddComponent<LuaComponent>();
  std::string text = lua.Env() != nullptr ? lua.Env()->Describe() : std::string();
  engine_->Destroy(object, true);
  return text;
}

int Player::Run() {
  if (!booted_ && !Boot()) return 1;
  const auto start = std::chrono::steady_clock::now();
  const auto frame = std::chrono::duration<double>(options_.frame_time);
  while (options_.frames <= 0 || frames_run_ < options_.frames) {
    const bool running = engine_->RunFrame();
    ++frames_run_;
    // The registry is read after the first frame, once every component has started.
    if (frames_run_ == 1) filled_ = ClientApp::FilledEntries();
    if (!running) break;
    if (options_.paced) {
      std::this_thread::sleep_until(
          start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame * frames_run_));
    }
  }
  if (engine_->running()) engine_->Shutdown();
  return engine_->application().exit_code();
}

std::string Player::Trace() const {
  std::ostringstream out;
  const engine::Application& app = engine_->application();
  out << "hearth " << HEARTH_VERSION << "\n";
  out << "  platform:    " << (ClientApp::runPlatform.empty() ? app.platform_name() : ClientApp::runPlatform)
      << "\n";
  out << "  screen:      " << native_.width << "x" << native_.height << "\n";
  if (ClientApp::scaleWidth > 0 && ClientApp::scaleHeight > 0) {
    out << "  render:      " << ClientApp::scaleWidth << "x" << ClientApp::scaleHeight
        << " (full-screen resolution requested)\n";
  } else {
    out << "  render:      native " << native_.width << "x" << native_.height << "\n";
  }
  const auto& filled = filled_;
  out << "  registry:    " << filled.size() << " of " << kRegistrySize << " filled:";
  for (const auto& name : filled) out << " " << name;
  out << "\n";
  const double seconds = engine_->time().realtimeSinceStartup();
  out << "  frames run:  " << frames_run_ << " (" << seconds << " s of "
      << (options_.realtime ? "real" : "deterministic") << " time)\n";
  out << "  exit code:   " << app.exit_code() << "\n";
  return out.str();
}

}  // namespace hearth::player

namespace hearth::player {

namespace {
constexpr const char* kScriptApiHeader =
    "# Script API\n\n"
    "Every class, member and global function the game's scripts can reach. Generated by\n"
    "`hearth --describe-api docs/scripting.md` from the registrations themselves; a test keeps\n"
    "it current.\n\n";
}  // namespace

int WriteScriptApi(Player& player, const std::string& path) {
  const std::string text = kScriptApiHeader + player.DescribeScriptApi();
  if (path == "-") {
    std::cout << text;
    return 0;
  }
  try {
    engine::WriteFileAtomic(path, text);
  } catch (const engine::FileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace hearth::player
