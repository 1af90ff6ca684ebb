/*
 * Brings the game's resources up to date over the network before preload, as a chain of callbacks.
 * OnEnter builds the version-file address and requests it; the parsed file leads to an optional
 * application update, then to the version list, the resource check, a question to the player and
 * the download. Meanwhile bus events report single resources and drive the progress display. The
 * chain ends with IsDone, which OnUpdate polls, or with a failure box or a quit, which leave it
 * false. Later steps rely on engine_, ver_ and url_ from OnEnter and on versionInfo from the
 * parsed file.
 */
#include "host/startup/procedure_updatable_mode.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <charconv>
#include <limits>
#include <optional>

#include "engine/engine.h"
#include "framework/core/event_component.h"
#include "framework/core/procedure_owner.h"
#include "framework/http/web_request_component.h"
#include "framework/resource/resource_component.h"
#include "framework/resource/resource_update_events.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/sdk/sdk_component.h"
#include "host/services/web_request_event.h"
#include "host/startup/procedure_pre_load.h"
#include "host/ui/loading_ui_logic.h"
#include "host/util/math_utillty.h"

namespace hearth {

namespace {
using engine::RuntimePlatform;

// The name is appended to the prefix as it stands, so this leading slash is the only separator
// added.
constexpr const char* kAndroidVersionFile = "/GameResourceVersion_and_";
constexpr const char* kIOSVersionFile = "/GameResourceVersion_ios_";
constexpr const char* kVersionFileSuffix = ".cfg";
constexpr const char* kDebugSuffix = "_debug";
constexpr const char* kPlaceholder = "{0}";
constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * 1024;

// Log lines, SDK reports and loading-screen texts below are part of the script interface and the
// SDK protocol: quoted word for word.
constexpr const char* kRequestingVersion = "请求下载列表: ";
constexpr const char* kVersionJson = "json: ";
constexpr const char* kListDownloadFailed = " 下载downlist失败：";

// Reports to the platform SDK.
constexpr const char* kResReq = "gameSDKResReq";
constexpr const char* kUpdateAsset = "gameSDKUpdateAsset";
constexpr const char* kPackEvent = "gameSDKPackEvent";
constexpr const char* kPackNoEvent = "gameSDKPacknoEvent";
constexpr const char* kPackYesEvent = "gameSDKPackyesEvent";
constexpr const char* kBegin = "begin";
constexpr const char* kSuccess = "success";
constexpr const char* kFail = "fail";

// Texts on the loading screen.
constexpr const char* kInitializing = "Initializing";
constexpr const char* kVerFailedKey = "verfailed";
constexpr const char* kDownloadVerKey = "downloadver";
constexpr const char* kIsUpNewVerKey = "isupnewver";
constexpr const char* kResListFailedKey = "reslistfailed";
constexpr const char* kNoSpaceKey = "nospace";
constexpr const char* kNoWifiKey = "nowifi";
constexpr const char* kDownloadResKey = "downloadres";
constexpr const char* kUpResKey = "upres";
constexpr const char* kResourceFailed = "Update resource failed!";
constexpr const char* kUpdatableVersionPrefix = "ver.";

bool IsWebAddress(const std::string& address) {
  return address.starts_with("https://") || address.starts_with("http://");
}

SDKComponent* CurrentSDK() {
  return ClientApp::Get<SDKComponent>();
}

LoadingUILogic* CurrentLoadingUI() {
  return LoadingUILogic::Instance();
}

// A figure of free MiB the SDK reported; nullopt while unknown ("0") or unreadable.
std::optional<std::int64_t> FreeMiB(const std::string& diskSpace) {
  std::int64_t value = 0;
  const auto [end, error] =
      std::from_chars(diskSpace.data(), diskSpace.data() + diskSpace.size(), value);
  // The whole text has to be a number: "512" gives 512, while "512MB" leaves characters over and
  // an empty text fails to parse, so both count as unknown.
  if (error != std::errc() || end != diskSpace.data() + diskSpace.size() || value == 0) {
    return std::nullopt;
  }
  return value;
}
}  // namespace

// Version 1.2.3 becomes 1_2_3, or 1_2_3_debug for a debug build. The result is part of the version
// file's name and later of the version label.
std::string ProcedureUpdatableMode::VersionText(const std::string& appVersion, bool debug) {
  std::string ver = appVersion;
  std::replace(ver.begin(), ver.end(), '.', '_');
  return debug ? ver + kDebugSuffix : ver;
}

// The Linux player and editor of this project are the development builds that the Windows player
// and editor are elsewhere, so they read the same version files.
std::string ProcedureUpdatableMode::VersionFileUrl(const std::string& prefix,
                                                   RuntimePlatform platform,
                                                   const std::string& ver) {
  // With prefix P and ver 1_2_3, Android reads P/GameResourceVersion_and_1_2_3.cfg and an iPhone
  // P/GameResourceVersion_ios_1_2_3.cfg.
  switch (platform) {
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::Android:
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::LinuxEditor:
      return prefix + kAndroidVersionFile + ver + kVersionFileSuffix;
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer:
      return prefix + kIOSVersionFile + ver + kVersionFileSuffix;
    // The empty address is the sign for an unsupported platform; RequestVersionFile turns it into
    // a failure.
    default:
      return {};
  }
}

std::string ProcedureUpdatableMode::AppUpdateAddress(const std::string& appUpdateUrl,
                                                     const std::string& channel) {
  std::string address = appUpdateUrl;
  const std::string placeholder = kPlaceholder;
  // Replaces every placeholder: "x/{0}/y" with channel abc gives "x/abc/y". The search goes on
  // behind the inserted text, so a channel that itself holds "{0}" cannot keep the loop running
  // for ever.
  for (std::size_t at = address.find(placeholder); at != std::string::npos;
       at = address.find(placeholder, at + channel.size())) {
    address.replace(at, placeholder.size(), channel);
  }
  return address;
}

// Whole units, rounded down, and a limit itself still belongs to the smaller unit: 1024 gives
// "1024B", 1025 gives "1KB", 1048576 gives "1024KB", and 2621440 (2.5 MiB) gives "2MB".
std::string ProcedureUpdatableMode::SizeText(std::int64_t totalLength) {
  if (totalLength <= kKiB) return std::to_string(totalLength) + "B";
  const std::int64_t kib = totalLength / kKiB;
  if (kib <= kKiB) return std::to_string(kib) + "KB";
  return std::to_string(kib / kKiB) + "MB";
}

std::string ProcedureUpdatableMode::DownloadQuestionKey(const std::string& diskSpace,
                                                        std::int64_t totalLength,
                                                        engine::NetworkReachability reachability) {
  // Lack of space outranks the warning about mobile data. For a download of 10485760 bytes (10
  // MiB) a reported "9" gives the no-space key and "10" does not. An unknown figure skips the
  // test, so a missing report does not raise a false alarm.
  if (const auto free = FreeMiB(diskSpace); free && *free < totalLength / kMiB) return kNoSpaceKey;
  if (reachability == engine::NetworkReachability::ReachableViaCarrierDataNetwork)
    return kNoWifiKey;
  return kDownloadResKey;
}

void ProcedureUpdatableMode::OnEnter(framework::ProcedureOwner& owner) {
  engine_ = &owner.engine();
  Subscribe();
  const engine::Application& app = engine_->application();
  const SDKComponent* sdk = CurrentSDK();
  // A development build and an SDK that reports a test address both select the debug version file;
  // without an SDK only the build decides.
  ver_ =
      VersionText(app.version(), app.isDevelopmentBuild() || (sdk != nullptr && sdk->m_IsTestIP));
  const framework::ResourceComponent* resource = ClientApp::Get<framework::ResourceComponent>();
  url_ = VersionFileUrl(resource != nullptr ? resource->UpdatePrefixUri() : std::string(),
                        app.platform(), ver_);
  engine_->log().Warning(kRequestingVersion + url_);
  // The begin report goes out even for an empty address; OnVersionFile or OnVersionFailed sends
  // the success or fail report that answers it.
  ReportToSDK(kResReq, {kBegin, url_});
  if (LoadingUILogic* loading = CurrentLoadingUI(); loading != nullptr) {
    loading->SetProgress(kInitializing, 0, 1, false);
  }
  RequestVersionFile();
}

void ProcedureUpdatableMode::OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                                      float realElapseSeconds) {
  // Completion is noted by callbacks, but the state changes only here, in the procedure's own
  // update.
  if (IsDone) ChangeState<ProcedurePreLoad>(owner);
}

// Both handlers go: a success handler left behind would keep writing download progress onto
// whatever screen the game shows later.
void ProcedureUpdatableMode::OnLeave(framework::ProcedureOwner& owner, bool isShutdown) {
  Unsubscribe();
}

void ProcedureUpdatableMode::Subscribe() {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  if (bus == nullptr) return;
  // Stored in members because the bus needs the same handlers again in Unsubscribe.
  success_handler_ = framework::EventHandler(
      [this](engine::Object*, framework::GameEventArgs& args) { OnResourceUpdated(args); });
  failure_handler_ = framework::EventHandler(
      [this](engine::Object*, framework::GameEventArgs& args) { OnResourceFailed(args); });
  bus->Subscribe(framework::ResourceUpdateSuccessEventArgs::EventId(), success_handler_);
  bus->Subscribe(framework::ResourceUpdateFailureEventArgs::EventId(), failure_handler_);
}

void ProcedureUpdatableMode::Unsubscribe() {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  if (bus == nullptr) return;
  // A handler is still empty when OnEnter found no bus to subscribe to.
  if (success_handler_) {
    bus->Unsubscribe(framework::ResourceUpdateSuccessEventArgs::EventId(), success_handler_);
  }
  if (failure_handler_) {
    bus->Unsubscribe(framework::ResourceUpdateFailureEventArgs::EventId(), failure_handler_);
  }
}

void ProcedureUpdatableMode::RequestVersionFile() {
  // Both early exits go through OnVersionFailed, so the SDK report, the log line and the box are
  // the same as for a failed request.
  if (url_.empty()) {
    OnVersionFailed(
        fmt::format("ProcedureUpdatableMode: there is no version-file address for the platform {}",
                    engine_->application().platform_name()));
    return;
  }
  framework::WebRequestComponent* web = ClientApp::Get<framework::WebRequestComponent>();
  if (web == nullptr) {
    OnVersionFailed("there is no web-request manager in the start scene");
    return;
  }
  // The event object travels as the request's user data and carries the two callbacks; exactly one
  // request is made, with no retry here.
  auto event = std::make_shared<WebRequestEvent>();
  event->OnSuccess =
      WhileAlive([this](std::int32_t, const engine::Bytes& bytes) { OnVersionFile(bytes); });
  event->OnFailure =
      WhileAlive([this](std::int32_t, const std::string& error) { OnVersionFailed(error); });
  web->AddWebRequest(url_, std::any(std::move(event)));
}

void ProcedureUpdatableMode::OnVersionFile(const engine::Bytes& bytes) {
  // Success here means that the file arrived; whether it can be parsed is found out below and is
  // not reported to the SDK.
  ReportToSDK(kResReq, {kSuccess, url_});
  // The byte order mark goes first, since it would otherwise stand in front of the JSON text.
  const std::string text = engine::ToString(AssetUtility::CleanUTF8Bom(bytes));
  engine_->log().Info(kVersionJson + text);
  try {
    versionInfo = std::make_shared<ResourceVersionInfo>(ResourceVersionInfo::Parse(text, url_));
  } catch (const VersionFileError& e) {
    // A broken version file is as fatal as a missing one, and says which member is wrong.
    engine_->log().Error(e.what());
    ShowFailureBox(*engine_, Localized(kVerFailedKey));
    return;
  }
  // Reached only after a successful parse, so a broken file leaves the shared Current as it was.
  ResourceVersionInfo::Current = versionInfo;
  // An empty AppUpdateUrl means that no new application is on offer, and the resource update
  // starts directly.
  if (versionInfo->AppUpdateUrl.empty()) {
    CheckVersionList();
  } else {
    OfferAppUpdate();
  }
}

void ProcedureUpdatableMode::OnVersionFailed(const std::string& error) {
  ReportToSDK(kResReq, {kFail, url_});
  engine_->log().Error("ProcedureUpdatableMode: the version file {}: {}", url_, error);
  ShowFailureBox(*engine_, Localized(kVerFailedKey));
}

// A forced update leaves no way on to the resources: the box has only OK, which opens the address
// and quits. An optional one goes on with the resource update when the player declines.
void ProcedureUpdatableMode::OfferAppUpdate() {
  const std::string address = AppUpdateAddress(versionInfo->AppUpdateUrl, SDKComponent::Channel());
  LoadingUILogic* loading = CurrentLoadingUI();
  if (versionInfo->ForceUpdateApp) {
    // With no loading screen there is nobody to ask: a forced update is carried out at once, an
    // optional one is passed over.
    if (loading == nullptr) return OpenAppUpdateAndQuit(address);
    loading->OKBox(Localized(kDownloadVerKey),
                   WhileAlive([this, address] { OpenAppUpdateAndQuit(address); }));
    return;
  }
  if (loading == nullptr) return CheckVersionList();
  loading->YesNOBox(Localized(kIsUpNewVerKey), WhileAlive([this, address](bool yes) {
                      if (yes) {
                        OpenAppUpdateAndQuit(address);
                      } else {
                        CheckVersionList();
                      }
                    }));
}

// The address comes from the unsigned version file: only a web address goes to the browser, so a
// tampered file cannot make the device open a local file or another application's scheme.
void ProcedureUpdatableMode::OpenAppUpdateAndQuit(const std::string& address) {
  if (IsWebAddress(address)) {
    engine_->application().OpenURL(address);
  } else {
    engine_->log().Error(
        "ProcedureUpdatableMode: the application update is not a web address, not opened: {}",
        address);
  }
  // Quits on both branches, so a refused address still ends the application instead of letting an
  // outdated one go on.
  QuitApplication(*engine_);
}

void ProcedureUpdatableMode::CheckVersionList() {
  framework::ResourceComponent* resource = ClientApp::Get<framework::ResourceComponent>();
  if (resource == nullptr) {
    engine_->log().Error("ProcedureUpdatableMode: there is no resource manager in the start scene");
    ShowFailureBox(*engine_, Localized(kResListFailedKey));
    return;
  }
  // From here on downloads use the address named in the version file, not the prefix the version
  // file came from. UpdateVersionList reads it back, so it must be set first.
  resource->SetUpdatePrefixUri(versionInfo->UpdateUrl);
  // Version 1.2.3 with internal resource version 45 gives 1_2_3_45, shown as ver.1_2_3_45.
  ClientApp::Version = ver_ + "_" + std::to_string(versionInfo->InternalResourceVersion);
  if (LoadingUILogic* loading = CurrentLoadingUI(); loading != nullptr) {
    loading->SetVer(kUpdatableVersionPrefix + ClientApp::Version);
  }
  // A list that is already current is not downloaded again, but the resources themselves are
  // checked on both paths.
  if (resource->CheckVersionList(versionInfo->InternalResourceVersion) ==
      framework::CheckVersionListResult::Updated) {
    CheckResources();
  } else {
    UpdateVersionList();
  }
}

void ProcedureUpdatableMode::UpdateVersionList() {
  // Not tested for null, because the only caller, CheckVersionList, has just found the manager.
  framework::ResourceComponent* resource = ClientApp::Get<framework::ResourceComponent>();
  // Both callbacks capture this copy, so the begin report and its success or fail report carry the
  // same address even if the manager's prefix changes meanwhile.
  const std::string prefix = resource->UpdatePrefixUri();
  ReportToSDK(kUpdateAsset, {kBegin, prefix});
  resource->UpdateVersionList(
      versionInfo->VersionListLength, versionInfo->VersionListHashCode,
      versionInfo->VersionListZipLength, versionInfo->VersionListZipHashCode,
      WhileAlive([this, prefix](const std::string&, const std::string&) {
        ReportToSDK(kUpdateAsset, {kSuccess, prefix});
        CheckResources();
      }),
      WhileAlive([this, prefix](const std::string& uri, const std::string& error) {
        ReportToSDK(kUpdateAsset, {kFail, prefix});
        // A list that cannot be downloaded ends the chain: CheckResources is not called and IsDone
        // stays false.
        engine_->log().Error(uri + kListDownloadFailed + error);
        ShowFailureBox(*engine_, Localized(kResListFailedKey));
      }));
}

void ProcedureUpdatableMode::CheckResources() {
  ClientApp::Component<framework::ResourceComponent>()->CheckResources(
      WhileAlive([this](int, int, int updateCount, std::int64_t totalLength, std::int64_t) {
        OnResourcesChecked(updateCount, totalLength);
      }));
}

void ProcedureUpdatableMode::OnResourcesChecked(int updateCount, std::int64_t totalLength) {
  // The counters start afresh before the download, since OnResourceUpdated adds to CurLenght and
  // shows it against these totals.
  MaxLength = totalLength;
  CurLenght = 0;
  TotalLengthStr = MathUtillty::GetBytesTypeStr(totalLength);
  // Nothing to update: no question, no download, and the next update changes to preload.
  if (updateCount < 1) {
    IsDone = true;
    return;
  }
  if (LoadingUILogic* loading = CurrentLoadingUI(); loading != nullptr) {
    loading->SetProgress("", 0, totalLength, false);
  }
  // The key only chooses the wording. Whichever of the three it is, a yes starts the download, the
  // one about missing space included.
  const std::string key = DownloadQuestionKey(SDKComponent::DiskSpace(), totalLength,
                                              engine_->application().internetReachability());
  const std::string text = Localized(key, {SizeText(totalLength)});
  // An empty localised text leaves nothing to ask, so the download starts without a question and
  // without the pack reports.
  if (text.empty()) {
    UpdateResources();
  } else {
    AskBeforeDownload(text);
  }
}

void ProcedureUpdatableMode::AskBeforeDownload(const std::string& text) {
  ReportToSDK(kPackEvent, {"pack_event"});
  LoadingUILogic* loading = CurrentLoadingUI();
  // Held in a variable because it is used twice: as the box's callback and, without a loading
  // screen, called directly.
  auto answer = WhileAlive([this](bool yes) {
    if (yes) {
      ReportToSDK(kPackYesEvent, {"packyes_event"});
      UpdateResources();
    } else {
      ReportToSDK(kPackNoEvent, {"packno_event"});
      QuitApplication(*engine_);
    }
  });
  // No loading screen counts as a yes, with the same SDK report as a real one.
  if (loading == nullptr) return answer(true);
  loading->YesNOBox(text, answer);
}

void ProcedureUpdatableMode::UpdateResources() {
  ClientApp::Component<framework::ResourceComponent>()->UpdateResources(
      WhileAlive([this](bool result) { OnResourcesUpdated(result); }));
  // OnResourcesUpdated switches the speed display off again, whether the update succeeded or not.
  if (LoadingUILogic* loading = CurrentLoadingUI(); loading != nullptr) loading->IsShowSpeed = true;
}

void ProcedureUpdatableMode::OnResourceUpdated(framework::GameEventArgs& args) {
  // The cast rests on the subscription: this handler is registered only for the success event's
  // id.
  const auto& success = static_cast<framework::ResourceUpdateSuccessEventArgs&>(args);
  // The script-visible count is 32-bit: it stops at its maximum rather than wrapping negative.
  const std::int64_t sum = static_cast<std::int64_t>(CurLenght) + success.Length;
  // With CurLenght at 2147483000 and a resource of 1000 bytes the sum is 2147484000, so the count
  // stays at 2147483647.
  CurLenght = static_cast<std::int32_t>(
      std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
  LoadingUILogic* loading = CurrentLoadingUI();
  // The count above is kept up even without a loading screen, because scripts can read it.
  if (loading == nullptr) return;
  loading->speedtxt = MathUtillty::GetBytesTypeStr(CurLenght) + "/" + TotalLengthStr;
  loading->SetProgress(Localized(kUpResKey), CurLenght, MaxLength, false);
}

void ProcedureUpdatableMode::OnResourceFailed(framework::GameEventArgs& args) {
  const auto& failure = static_cast<framework::ResourceUpdateFailureEventArgs&>(args);
  // With TotalRetryCount 3, events whose RetryCount is 0, 1 or 2 are passed over, and the one with
  // 3 shows the box.
  if (failure.RetryCount < failure.TotalRetryCount) return;  // the resource manager retries
  // Keeps OnResourcesUpdated from putting its general message over a box that already names the
  // resource.
  failure_shown_ = true;
  ShowFailureBox(*engine_, failure.Name + kResourceFailed);
}

// A failed update must not go on to preload: the box that quits stays up instead. The failure
// events come on the bus after this completion, and name the resource when they do.
void ProcedureUpdatableMode::OnResourcesUpdated(bool result) {
  if (LoadingUILogic* loading = CurrentLoadingUI(); loading != nullptr)
    loading->IsShowSpeed = false;
  if (result) {
    IsDone = true;
    return;
  }
  // The flag is tested only here. A failure event that comes later still shows its own box, which
  // is more precise than this one.
  if (!failure_shown_) {
    failure_shown_ = true;
    ShowFailureBox(*engine_, kResourceFailed);
  }
}

}  // namespace hearth
