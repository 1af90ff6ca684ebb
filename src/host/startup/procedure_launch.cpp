/*
 * Takes start-up from the first screen to the procedure of the resource mode. OnEnter sets the
 * font, the scale and the progress setting, opens the loading screen and adds the groups; OnUpdate
 * then waits for that screen, starts the SDK handshake once and polls HandshakeDone. The SDK
 * callbacks only set flags or show the failure box, and the change of procedure is left to a later
 * OnUpdate, which has the procedure owner at hand. A failed handshake therefore keeps the
 * procedure here while the box is up.
 */
#include "host/startup/procedure_launch.h"

#include <any>
#include <memory>

#include "engine/engine.h"
#include "framework/core/base_component.h"
#include "framework/core/procedure_owner.h"
#include "framework/core/setting_component.h"
#include "framework/entity/entity_component.h"
#include "framework/http/web_request_component.h"
#include "framework/resource/resource_component.h"
#include "framework/ui_forms/ui_component.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/sdk/sdk_component.h"
#include "host/services/web_request_event.h"
#include "host/startup/procedure_editor_mode.h"
#include "host/startup/procedure_package_mode.h"
#include "host/startup/procedure_updatable_mode.h"
#include "host/ui/loading_ui_logic.h"
#include "host/ui/ui_native_component.h"
#include "host/util/engine_extension.h"
#include "uikit/stage.h"

namespace hearth {

namespace {
constexpr const char* kIPhonePlayer = "IPhonePlayer";
constexpr const char* kIPhoneFont = "NotoSansThai";
constexpr const char* kFont = "NotoSansHans-Bold";
constexpr const char* kKoreanFont = "YoonGothicPro755";
constexpr const char* kShowProgressKey = "showprogress";
constexpr const char* kLoadingScreen = "loading_1000";
constexpr const char* kInitFailedKey = "initfailed";
// The design resolution of the UI, portrait.
constexpr uikit::Point kDesignSize{720, 1280};

struct UIGroupEntry {
  const char* name;
  int depth;
};
// The rows of kEntityGroups fill these fields by position, so a change of order here must be made
// there too.
struct EntityGroupEntry {
  const char* name;
  float autoReleaseInterval;
  int capacity;
  float expireTime;
  int priority;
};
// The "Camera" row reads as release interval 60, capacity 3, expire time 60 and priority 100;
// "MainCamera" differs only in its capacity of 1.
constexpr EntityGroupEntry kEntityGroups[] = {
    {"Camera", 60, 3, 60, 100},
    {"MainCamera", 60, 1, 60, 100},
};

// Each row is a group name and its depth, listed from the lowest depth, -10000, to the highest,
// 610.
constexpr UIGroupEntry kUIGroups[] = {
    {"HeadBar", -10000}, {"Package", -1},    {"UI", 10},     {"Main", 100},
    {"Box", 200},        {"Tips", 300},      {"Guide", 400}, {"WaitBox", 500},
    {"Border", 510},     {"Broadcast", 520}, {"Cloud", 600}, {"Card", 610},
};

SDKComponent* SDK() {
  return ClientApp::Get<SDKComponent>();
}

// Does nothing without a setting component, so the stored value then stays as it was.
void SetShowProgress(bool on) {
  if (framework::SettingComponent* setting = ClientApp::Get<framework::SettingComponent>();
      setting != nullptr) {
    setting->SetBool(kShowProgressKey, on);
  }
}
}  // namespace

// Korean is tested first and wins on each platform: Korean on "IPhonePlayer" gives
// YoonGothicPro755, another language there gives NotoSansThai, and another language elsewhere
// gives NotoSansHans-Bold.
std::string ProcedureLaunch::DefaultFontFor(const std::string& platform,
                                            framework::Language language) {
  if (language == framework::Language::Korean) return kKoreanFont;
  return platform == kIPhonePlayer ? kIPhoneFont : kFont;
}

void ProcedureLaunch::OnInit(framework::ProcedureOwner& owner) {
  engine_ = &owner.engine();
}

void ProcedureLaunch::OnEnter(framework::ProcedureOwner& owner) {
  engine_ = &owner.engine();
  // A shipped game runs only what its signed packs delivered: no scripts or native libraries
  // from the disk. The development entrance never comes here and keeps them.
  if (LuaComponent* lua = ClientApp::Get<LuaComponent>(); lua != nullptr) {
    lua->RestrictRequireToStore();
  }
  // The font, the scale and the progress setting come before OpenLoadingScreen, so the screen
  // opens with them already applied.
  SetDefaultFont();
  IsInitSDK = false;
  // IsSDKError needs no reset: HandshakeDone reads it only once IsInit is true, and either answer
  // sets both flags.
  IsInit = false;
  SetContentScale();
  SetProgressSwitch();
  OpenLoadingScreen();
  AddUIGroups();
  AddEntityGroups();
}

void ProcedureLaunch::SetDefaultFont() {
  framework::SettingComponent* setting = ClientApp::Get<framework::SettingComponent>();
  // Without a setting component the language is Unspecified, which leaves the choice of font to
  // the platform alone.
  const framework::Language language = setting != nullptr ? EngineExtension::GetLanguage(*setting)
                                                          : framework::Language::Unspecified;
  uikit::Stage::Of(*engine_).packages().set_default_font(
      DefaultFontFor(ClientApp::runPlatform, language));
}

void ProcedureLaunch::SetContentScale() {
  const engine::Screen& screen = engine_->screen();
  // The screen size is read once, on entry; a later change of size is not followed here.
  uikit::Stage::Of(*engine_).root().SetContentScale(
      kDesignSize, {static_cast<float>(screen.width()), static_cast<float>(screen.height())},
      uikit::ScreenMatchMode::MatchWidthOrHeight);
}

// Only an iOS build with a web-event address asks its server whether to show byte progress; an
// answer of exactly "0" turns it off, a failed request leaves it off.
void ProcedureLaunch::SetProgressSwitch() {
  const SDKComponent* sdk = SDK();
  // The null test has to stand before the address test, which reads through the pointer.
  if (ClientApp::runPlatform != kIPhonePlayer || sdk == nullptr || sdk->m_WebEvnetUrl.empty()) {
    SetShowProgress(true);
    return;
  }
  // Off until the server answers, so a missing web component or a request without an answer also
  // leaves it off.
  SetShowProgress(false);
  framework::WebRequestComponent* web = ClientApp::Get<framework::WebRequestComponent>();
  if (web == nullptr) return;
  auto event = std::make_shared<WebRequestEvent>();
  // Neither callback captures the procedure, so a late answer can still store the setting after
  // the procedure is gone.
  event->OnSuccess = [](std::int32_t, const engine::Bytes& bytes) {
    // The byte order mark is stripped first, since with it a "0" would not compare equal. An empty
    // answer counts as on.
    SetShowProgress(engine::ToString(AssetUtility::CleanUTF8Bom(bytes)) != "0");
  };
  event->OnFailure = [](std::int32_t, const std::string&) { SetShowProgress(false); };
  // The event travels as the request's user data; std::any accepts only copyable values, which a
  // shared_ptr is.
  web->AddWebRequest(sdk->m_WebEvnetUrl, std::any(std::move(event)));
}

void ProcedureLaunch::OpenLoadingScreen() {
  UINativeComponent* native = ClientApp::Get<UINativeComponent>();
  if (native == nullptr) {
    engine_->log().Error(
        "ProcedureLaunch: there is no UINativeComponent in the start scene to open the loading "
        "screen");
    return;
  }
  // Opened through the native UI component, not through the UIComponent, whose groups are added
  // only after this step.
  native->OpenUIForm(AssetUtility::GetNativeUIPath(kLoadingScreen));
}

void ProcedureLaunch::AddUIGroups() {
  framework::UIComponent* ui = ClientApp::Get<framework::UIComponent>();
  if (ui == nullptr) {
    engine_->log().Error("ProcedureLaunch: there is no UIComponent in the start scene");
    return;
  }
  for (const UIGroupEntry& group : kUIGroups) ui->AddUIGroup(group.name, group.depth);
}

void ProcedureLaunch::AddEntityGroups() {
  framework::EntityComponent* entities = ClientApp::Get<framework::EntityComponent>();
  if (entities == nullptr) {
    engine_->log().Error("ProcedureLaunch: there is no EntityComponent in the start scene");
    return;
  }
  for (const EntityGroupEntry& group : kEntityGroups) {
    entities->AddEntityGroup(group.name, group.autoReleaseInterval, group.capacity,
                             group.expireTime, group.priority);
  }
}

void ProcedureLaunch::OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                               float realElapseSeconds) {
  // The handshake waits for the loading screen because its failure box is drawn there; without the
  // screen, ShowFailureBox would quit at once.
  if (LoadingUILogic::Instance() == nullptr) return;
  if (!IsInitSDK) {
    InitSDK();
    // Even an answer given during InitSDK is looked at only in the next update.
    return;
  }
  if (HandshakeDone()) ChangeToResourceProcedure(owner);
}

// With the SDK on, the data answer must also have reported the free space.
bool ProcedureLaunch::HandshakeDone() const {
  // Both outcomes set IsInit, so the error flag is what tells a failure from a success.
  if (!IsInit || IsSDKError) return false;
  const SDKComponent* sdk = SDK();
  // The free space is compared as text, and "0" stands for not reported yet. With the SDK on and
  // IsInit set, "0" keeps the procedure waiting and "2048" lets it go on; with the SDK off the
  // value is not looked at.
  return sdk == nullptr || !sdk->m_IsOpenSDK || SDKComponent::DiskSpace() != "0";
}

void ProcedureLaunch::InitSDK() {
  // Set before the call goes out, so OnUpdate does not start a second handshake while the answer
  // is pending.
  IsInitSDK = true;
  SDKComponent* sdk = SDK();
  if (sdk == nullptr) {
    if (engine_ != nullptr)
      engine_->log().Error("ProcedureLaunch: there is no SDKComponent in the start scene");
    // A missing component takes the same path as a refused handshake, so the player sees the box
    // instead of an endless loading screen.
    HandshakeFailed();
    return;
  }
  // Both callbacks go through WhileAlive because they use this, and the SDK may answer after the
  // procedure has been destroyed.
  sdk->Initialized(WhileAlive([this] {
                     IsInit = true;
                     IsSDKError = false;
                   }),
                   WhileAlive([this] { HandshakeFailed(); }));
}

// IsInit means answered, not succeeded, so it is set here as well; IsSDKError then keeps
// HandshakeDone false.
void ProcedureLaunch::HandshakeFailed() {
  IsInit = true;
  IsSDKError = true;
  if (engine_ != nullptr) ShowFailureBox(*engine_, Localized(kInitFailedKey));
}

void ProcedureLaunch::ChangeToResourceProcedure(framework::ProcedureOwner& owner) {
  const framework::BaseComponent* base = ClientApp::Get<framework::BaseComponent>();
  const framework::ResourceComponent* resource = ClientApp::Get<framework::ResourceComponent>();
  // A missing resource component counts as Unspecified and ends in the error branch, unless the
  // base component's editor switch is on.
  const framework::ResourceMode mode =
      resource != nullptr ? resource->resource_mode() : framework::ResourceMode::Unspecified;
  // The resource manager answers Editor for its own editor mode as well as for the base switch.
  if ((base != nullptr && base->EditorResourceMode()) || mode == framework::ResourceMode::Editor) {
    // Editor mode is tested first, so the base component's switch overrides an Updatable or
    // Package mode.
    ChangeState<ProcedureEditorMode>(owner);
  } else if (mode == framework::ResourceMode::Updatable) {
    ChangeState<ProcedureUpdatableMode>(owner);
  } else if (mode == framework::ResourceMode::Package) {
    ChangeState<ProcedurePackageMode>(owner);
  } else if (!reported_stay_) {
    // Nothing can load without a resource mode: say so once instead of waiting in silence.
    reported_stay_ = true;
    // This method runs again on each update while no procedure takes over, and reported_stay_
    // keeps the error to a single line.
    engine_->log().Error(
        "ProcedureLaunch: the resource mode is neither package, updatable nor editor; start-up "
        "stops here. Mode: {}",
        static_cast<int>(mode));
    // Nobody can close a batch run by hand, so it ends with exit code 1.
    if (engine_->application().isBatchMode()) QuitApplication(*engine_, kStartupFailedExitCode);
  }
}

}  // namespace hearth
