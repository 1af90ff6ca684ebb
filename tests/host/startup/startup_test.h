#pragma once
// The start-up chain as it runs in a game: a small game tree built by the real content build
// (script containers, signed version list, version files, packs, preload list), served by the
// dev content server on loopback, and the start scene booted with the launch procedure as its
// entrance, the demo's loading screen from demo/Resources and, on Android, the simulated native
// SDK. Helpers read the loading screen's boxes back from its toolkit tree and click their
// buttons; frame loops are bounded in wall-clock time, so a stuck start-up fails instead of
// hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "framework/core/procedure_component.h"
#include "framework/core/reference_pool.h"
#include "framework/localization/localization_component.h"
#include "framework/resource/builtin_resources.h"
#include "framework/resource/crypt_utility.h"
#include "framework/resource/resource_component.h"
#include "hearth-content/build_config.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"
#include "hearth-serve/dev_content_server.h"
#include "host/host.h"
#include "host/luahost/lua_component.h"
#include "host/sdk/sdk_component.h"
#include "host/ui/loading_ui_logic.h"
#include "host/util/math_utillty.h"
#include "lua/lua_bridge.h"
#include "native/dev_sdk_data.h"
#include "native/native_sdk_factory.h"
#include "native/simulated_native_sdk.h"
#include "support/host_fixture.h"
#include "support/loading_screen_probe.h"
#include "uikit/ui_button.h"
#include "uikit/ui_event.h"
#include "uikit/ui_text_field.h"

namespace hearth::testing {

inline constexpr const char* kRoot = "Assets/Game/BuildResources/";
inline constexpr const char* kMainScript = "Assets/Game/BuildResources/Lua/main.bytes";
inline constexpr const char* kLoginScript = "Assets/Game/BuildResources/Lua/ui/login/Main.bytes";
inline constexpr const char* kLaunchScript = "Assets/Game/BuildResources/LaunchLua/boot.bytes";
inline constexpr const char* kShaders = "Assets/Game/BuildResources/Shaders/warm.asset";

// How one run of the application is set up.
struct RunSetup {
  engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
  std::string version = "1.4.2";
  bool development_build = true;
  framework::ResourceMode mode = framework::ResourceMode::Updatable;
  bool editor_switch = false;  // the base component's editor resource mode
  bool sdk = false;            // m_IsOpenSDK; on Android the simulated native SDK answers
  std::string sdk_script;      // JSON of the simulated SDK's script; empty: its built-in one
  bool test_ip = false;        // m_IsTestIP
  std::string web_event_url;   // m_WebEvnetUrl
  int retry_count = 2;
  int web_timeout = 10;  // the web-request manager's m_Timeout, seconds
  std::string entrance = "ProcedureLaunch";
  // Leaves ProcedureLua out of the procedure list, so the chain stops at the end of preload
  // (the change is refused) and what preload left can be looked at.
  bool stop_before_lua = false;
};

class StartupTest : public HostFixture, protected LoadingScreenProbe {
 protected:
  // The development keys the simulated SDK hands over; the content is built with them, and a
  // run without the SDK gets them the way a development set-up supplies them.
  inline static const native::DevSdkData kDevKeys{};

  void SetUp() override {
    HostFixture::SetUp();
    ResetStatics();
    public_key_ = tools::KeyFile::Generate(dir_.path() / "keys/content.key", false);
    server_ = std::make_unique<tools::DevContentServer>(server_folder());
    DefaultGame();
  }
  void TearDown() override {
    HostFixture::TearDown();  // the engine and its connections go before the server
    server_.reset();
    ResetStatics();
  }
  static void ResetStatics() {
    framework::ReferencePool::ClearAll();
    SDKComponent::ResetStatics();
    CryptUtility::Reset();
  }

  // The game ------------------------------------------------------------------------------
  std::filesystem::path game_folder() const { return dir_.path() / "game"; }
  std::filesystem::path out_folder() const { return dir_.path() / "out"; }
  std::filesystem::path server_folder() const {
    return out_folder() / tools::ContentBuilder::kServerFolder;
  }
  void Source(const std::string& below, const std::string& text) {
    engine::WriteFileAtomic(game_folder() / kRoot / below, text);
  }
  void DefaultGame() {
    Source("Lua/main.lua", R"(
      local login = require("ui.login.Main")
      MainRuns = (MainRuns or 0) + 1
      LoginName = login.name
      Updates = 0
      function OnGameUpdate(elapse, real) Updates = Updates + 1 end
    )");
    Source("Lua/ui/login/Main.lua", "return {name = 'login'}");
    Source("LaunchLua/boot.lua", "return 'boot'");
    Source("Shaders/warm.asset",
           R"({"type": "ShaderVariantCollection", "variants": [{"shader": "S"}]})");
    Source("Media/intro.bytes", std::string(300 * 1024, 'x'));
  }
  // Builds the game for the server under server_folder(); `extra` adds members to the build
  // config (JSON members, comma-separated).
  tools::BuildReport Build(const std::string& extra = "") {
    const std::string config = std::string(R"({"headerName": ")") + kDevKeys.luahead +
                               R"(", "keyText": ")" + kDevKeys.abpw +
                               R"(", "platforms": ["and", "ios"], "appVersion": "1.4.2",
        "debug": true, "signingKeyFile": "keys/content.key", "preload": ["LaunchLua/"],
        "updateUrl": ")" + server_->BaseUrl() +
                               "\"" + (extra.empty() ? "" : ", " + extra) + "}";
    engine::WriteFileAtomic(dir_.path() / "build.json", config);
    return tools::ContentBuilder(game_folder(),
                                 tools::BuildConfig::Load(dir_.path() / "build.json"), out_folder())
        .Build();
  }
  std::filesystem::path VersionFile(const std::string& tag = "and",
                                    const std::string& ver = "1_4_2_debug") const {
    return server_folder() / ("GameResourceVersion_" + tag + "_" + ver + ".cfg");
  }

  // The run ---------------------------------------------------------------------------------
  // Boots the start scene for `setup` and runs its first frame (the launch procedure enters at
  // its end). A second call is the next start of the application over the same folders.
  engine::Engine& Start(const RunSetup& setup) {
    engine_.reset();
    log_.clear();
    ClientApp::ResetStatics();
    ResetStatics();
    if (!setup.sdk || setup.platform != engine::RuntimePlatform::Android) {
      CryptUtility::SetLuaHeadName(kDevKeys.luahead);
      CryptUtility::SetABPassWord(kDevKeys.abpw);
    }
    engine::EngineConfig config = BootConfig();
    config.application.platform = setup.platform;
    config.application.version = setup.version;
    config.application.development_build = setup.development_build;
    StartEngine(config);
    if (setup.sdk) InstallSdk(setup);
    InstallHost();
    framework::BuiltinResources::Of(*engine_).SetFolder(std::filesystem::path(HEARTH_SOURCE_DIR) /
                                                        "demo" / "Resources");
    engine::LoadScene(*engine_, Scene(setup), "Assets/Game/Start.scene");
    auto* localization = framework::GetComponent<framework::LocalizationComponent>(*engine_);
    for (const auto& [key, text] : dictionary_) localization->AddRawString(key, text);
    engine_->RunFrame();
    return *engine_;
  }

  std::string Scene(const RunSetup& s) const {
    auto b = [](bool v) { return v ? "true" : "false"; };
    const std::string procedures =
        std::string(R"(["ProcedureLaunch", "ProcedureUpdatableMode", "ProcedurePackageMode",
        "ProcedureEditorMode", "ProcedurePreLoad", )") +
        (s.stop_before_lua ? "" : R"("ProcedureLua", )") + R"("ProcedurePCLua"])";
    return std::string(R"({"name": "Start", "objects": [
      {"name": "Framework", "children": [
        {"name": "Base", "components": [{"type": "BaseComponent", "m_EditorResourceMode": )") +
           b(s.editor_switch) + R"(}]},
        {"name": "Download", "components": [{"type": "DownloadComponent"}]},
        {"name": "Entity", "components": [{"type": "EntityComponent"}]},
        {"name": "Event", "components": [{"type": "EventComponent"}]},
        {"name": "Localization", "components": [{"type": "LocalizationComponent"}]},
        {"name": "Procedure", "components": [{"type": "ProcedureComponent",
          "m_AvailableProcedureTypeNames": )" +
           procedures + R"(, "m_EntranceProcedureTypeName": ")" + s.entrance + R"("}]},
        {"name": "Setting", "components": [{"type": "SettingComponent"}]},
        {"name": "UI", "components": [{"type": "UIComponent"}]},
        {"name": "Scene", "components": [{"type": "SceneComponent"}]},
        {"name": "Resource", "components": [{"type": "ResourceComponent",
          "m_ResourceMode": )" +
           std::to_string(static_cast<int>(s.mode)) + R"(,
          "m_EditorAssetRoot": ")" +
           (out_folder() / tools::ContentBuilder::kEditorFolder).string() + R"(",
          "m_ReadOnlyPath": ")" +
           ReadOnlyFolder(s).string() + R"(",
          "m_VersionListPublicKey": ")" +
           public_key_ + R"(", "m_UpdatePrefixUri": ")" + server_->BaseUrl() +
           R"(", "m_UpdateRetryDelaySeconds": 0.01, "m_UpdateRetryCount": )" +
           std::to_string(s.retry_count) + R"(}]},
        {"name": "WebRequest", "components": [{"type": "WebRequestComponent", "m_Timeout": )" +
           std::to_string(s.web_timeout) + R"(}]}
      ]},
      {"name": "Customs", "children": [
        {"name": "Lua", "components": [{"type": "LuaComponent"}]},
        {"name": "Timer", "components": [{"type": "TimerComponent"}]},
        {"name": "UINative", "components": [{"type": "UINativeComponent", "uixml": "loading"}]},
        {"name": "UIPackage", "components": [{"type": "UIPackageManager"}]},
        {"name": "UIStage", "components": [{"type": "UIStage"}]},
        {"name": "PreLoad", "components": [{"type": "PreLoadComponent"}]},
        {"name": "CustomResource", "components": [{"type": "CustomResourceComponent"}]},
        {"name": "SDK", "components": [{"type": "SDKComponent", "m_IsOpenSDK": )" +
           b(s.sdk) + R"(, "m_IsTestIP": )" + b(s.test_ip) + R"(, "m_WebEvnetUrl": ")" +
           s.web_event_url + R"("}]},
        {"name": "WebRequestEventRegister", "components": [{"type": "WebRequestEventRegister"}]}
      ]},
      {"name": "ClientApp", "components": [{"type": "ClientApp"}]}
    ]})";
  }

  // The packs shipped with the application: the package build in package mode, none otherwise.
  std::filesystem::path ReadOnlyFolder(const RunSetup& s) const {
    return s.mode == framework::ResourceMode::Package
               ? out_folder() / tools::ContentBuilder::kPackageFolder
               : dir_.path() / "shipped";
  }

  void InstallSdk(const RunSetup& setup) {
    std::optional<std::filesystem::path> script;
    if (!setup.sdk_script.empty()) {
      script = dir_.path() / "sdk.json";
      engine::WriteFileAtomic(*script, setup.sdk_script);
    }
    native::InstallNativeSdk(*engine_, native::MakeNativeSdk(*engine_, setup.platform, script));
  }
  // The methods the native side was called with, oldest first.
  std::vector<native::SimulatedNativeSdk::Call> SdkCalls() const {
    auto sdk =
        std::dynamic_pointer_cast<native::SimulatedNativeSdk>(native::InstalledNativeSdk(*engine_));
    if (!sdk) return {};
    return {sdk->calls().begin(), sdk->calls().end()};
  }
  std::vector<std::string> SdkCallsOf(const std::string& method) const {
    std::vector<std::string> calls;
    for (const auto& call : SdkCalls()) {
      if (call.method != method) continue;
      std::string text;
      for (const auto& arg : call.args) text += (text.empty() ? "" : ",") + arg;
      calls.push_back(text);
    }
    return calls;
  }

  bool RunUntilProcedure(const std::string& name) {
    return RunUntil([&] { return Procedure() == name; }, name);
  }
  bool RunUntilBox() {
    return RunUntil([&] { return BoxShown(); }, "a message box");
  }
  // Runs `frames` frames, or fewer when the application quits.
  void RunFrames(int frames) {
    for (int i = 0; i < frames && engine_->running(); ++i) engine_->RunFrame();
  }

  std::string Procedure() const {
    const auto* p = framework::GetComponent<framework::ProcedureComponent>(*engine_);
    return p != nullptr && p->CurrentProcedure() != nullptr
               ? std::string(p->CurrentProcedure()->type_name())
               : "<none>";
  }
  template <class T>
  T& ProcedureOf() {
    return *framework::GetComponent<framework::ProcedureComponent>(*engine_)
                ->owner()
                .GetProcedure<T>();
  }
  bool LoggedError(const std::string& fragment) const {
    for (const auto& l : log_) {
      if (l.type == engine::LogType::Error && l.message.find(fragment) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  // The application quit at the end of the last frame, with this code.
  bool Quit() const { return engine_->application().quit_requested(); }
  int ExitCode() const { return engine_->application().exit_code(); }

  // Scripts ---------------------------------------------------------------------------------
  template <class R>
  R Eval(const std::string& code) {
    return ClientApp::Component<LuaComponent>()->Env()->Run<R>(code, "=test");
  }

  // Texts of the localization keys the start-up shows (content in a game); a test may change
  // them before Start.
  std::map<std::string, std::string> dictionary_ = {{"initfailed", "SDK start failed"},
                                                    {"verfailed", "No version"},
                                                    {"downloadver", "Update the app"},
                                                    {"isupnewver", "A new app version, update?"},
                                                    {"reslistfailed", "No resource list"},
                                                    {"nospace", "No space for {0}"},
                                                    {"nowifi", "No Wi-Fi, download {0}?"},
                                                    {"downloadres", "Download {0}?"},
                                                    {"upres", "Updating"},
                                                    {"loading", "Loading"},
                                                    {"waiting", "Waiting"}};
  std::string public_key_;
  std::unique_ptr<tools::DevContentServer> server_;
};

}  // namespace hearth::testing
