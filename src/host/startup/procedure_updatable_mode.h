#pragma once
// The update procedure of the updatable resource mode: fetches the version file of the running
// application version, offers or forces an application update, brings the version list up to
// date, asks before downloading the missing resources, downloads them with byte progress and speed
// on the loading screen, reports every step to the platform SDK, and changes to preload. Every
// failure on the way ends in the loading screen's OK box, whose button quits.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/bytes.h"
#include "framework/core/event_pool.h"
#include "host/startup/procedure_base.h"
#include "host/startup/resource_version_info.h"

namespace hearth {

class ProcedureUpdatableMode final : public ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedureUpdatableMode"; }
  bool UseNative() const override { return true; }

  std::int64_t MaxLength = 0;  // bytes to download, from the resource check
  std::int32_t CurLenght = 0;  // bytes downloaded so far in this update
  std::string TotalLengthStr;  // MaxLength as the player reads it
  std::shared_ptr<ResourceVersionInfo> versionInfo;
  bool IsDone = false;  // change to preload at the next update

  // The version text: the application version with "_" for ".", plus "_debug" for development
  // builds and the SDK's test-address switch.
  static std::string VersionText(const std::string& appVersion, bool debug);
  // The version file's address under `prefix`, or empty on a platform that has none.
  static std::string VersionFileUrl(const std::string& prefix, engine::RuntimePlatform platform,
                                    const std::string& ver);
  // The application-update address: `appUpdateUrl` with every "{0}" replaced by `channel`.
  static std::string AppUpdateAddress(const std::string& appUpdateUrl, const std::string& channel);
  // The download size in the question: bytes, whole KB above 1,024 B, whole MB above 1,024 KB.
  static std::string SizeText(std::int64_t totalLength);
  // The key of the download question: too little free space (a known figure in MiB), a mobile
  // data connection, or the plain question.
  static std::string DownloadQuestionKey(const std::string& diskSpace, std::int64_t totalLength,
                                         engine::NetworkReachability reachability);

  void OnEnter(framework::ProcedureOwner& owner) override;
  void OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                float realElapseSeconds) override;
  void OnLeave(framework::ProcedureOwner& owner, bool isShutdown) override;

 private:
  void Subscribe();
  void Unsubscribe();
  void RequestVersionFile();
  void OnVersionFile(const engine::Bytes& bytes);
  void OnVersionFailed(const std::string& error);
  void OfferAppUpdate();
  void OpenAppUpdateAndQuit(const std::string& address);
  void CheckVersionList();
  void UpdateVersionList();
  void CheckResources();
  void OnResourcesChecked(int updateCount, std::int64_t totalLength);
  void AskBeforeDownload(const std::string& text);
  void UpdateResources();
  void OnResourceUpdated(framework::GameEventArgs& args);
  void OnResourceFailed(framework::GameEventArgs& args);
  void OnResourcesUpdated(bool result);

  engine::Engine* engine_ = nullptr;
  std::string ver_;
  std::string url_;
  framework::EventHandler success_handler_;
  framework::EventHandler failure_handler_;
  bool failure_shown_ = false;
};

}  // namespace hearth
