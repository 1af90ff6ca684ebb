#pragma once
// The host's file services beside the resource manager, as a framework component: raw files from
// the resource folders (LoadAsset), bytes from any URL (LoadBytes), one large download with resume
// and progress (DownLoadFile) and web images for UI loaders (GetImageByWebRequest). Everything
// that waits runs as a routine on the main thread, over transfers this component owns and drives
// once per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine.h"
#include "framework/core/framework_component.h"
#include "framework/http/http_client.h"
#include "framework/resource/image_loader.h"
#include "framework/resource/load_bytes_callbacks.h"

namespace hearth {

class CustomResourceComponent final : public framework::FrameworkComponent {
 public:
  // One download order.
  class DownloadUnit {
   public:
    DownloadUnit(std::string url, std::string path)
        : downUrl(std::move(url)), savePath(std::move(path)) {}
    std::string downUrl;
    std::string savePath;
  };
  using DownloadProgress = std::function<void(std::int64_t current, std::int64_t total)>;
  using DownloadComplete =
      std::function<void(bool isDone, const std::optional<std::string>& error)>;
  using LoadBytesCallbacksPtr = std::shared_ptr<framework::LoadBytesCallbacks>;

  static constexpr const char* kPartialSuffix = ".temp";

  explicit CustomResourceComponent(engine::SceneObject& owner);
  ~CustomResourceComponent() override;
  std::string_view type_name() const override { return "CustomResourceComponent"; }

  // Copied from the base component before the first frame.
  bool m_EditorResourceMode = false;
  // Seconds without a single byte before a transfer of this component fails.
  float m_Timeout = 30;

  // The current or last download: 100 once complete, else held / total (integer division).
  std::int64_t progress() const { return progress_; }
  bool isDone() const { return isDone_; }
  bool Stop() const { return isStop; }
  void set_Stop(bool stop) { isStop = stop; }

  // Reads `assetName` under the resource manager's read-only path (`fileUri` empty or none) or
  // its read-write path. In editor resource mode at once (throws engine::FileError for a missing
  // file), otherwise through LoadBytes on the path's file URI.
  void LoadAsset(const std::string& assetName, const std::optional<std::string>& fileUri,
                 LoadBytesCallbacksPtr loadBytesCallback);
  // GETs `fileUri` (http, https or file); on a later frame calls the success function with
  // (fileUri, bytes, 0, error text or none). The failure function is never called.
  void LoadBytes(const std::string& fileUri, LoadBytesCallbacksPtr loadBytesCallback);
  // Downloads downUnit.downUrl to downUnit.savePath through savePath + ".temp", resuming from
  // what that file holds; `callback`(held, total) as bytes arrive, then
  // `downLoadCallback`(isDone, error).
  void DownLoadFile(const DownloadUnit& downUnit, DownloadProgress callback,
                    DownloadComplete downLoadCallback);
  // GETs a PNG or JPEG and shows it in `_obj`; errors are logged at info level.
  void GetImageByWebRequest(std::shared_ptr<framework::ImageLoader> _obj, const std::string& _url);

  // Sharing a picture: the platform SDK's share dialog gets a file. The SDK's subsystem installs
  // the handler at start (the SDK sits above these services); without one nothing is shared.
  using ShareHandler = std::function<void(int sharetype, int apptype, const std::string& url,
                                          const std::string& message, const std::string& path)>;
  void set_share_handler(ShareHandler handler) { share_ = std::move(handler); }
  // Writes the stored picture `picname` (a raw-bytes asset in the videos folder) to
  // persistent data + "/deTexture" and shares that file; a failed load is silent. A picname
  // that would leave that folder is refused (logged).
  void SharePicByName(int sharetype, int apptype, const std::string& url,
                      const std::string& message, const std::string& picname);
  static constexpr const char* kShareFolder = "/deTexture";
  // A screenshot of the next rendered frame, written as "lastss.png" in the temporary cache
  // folder and shared (a routine: the picture is taken at the end of the frame).
  void SharePic(int sharetype, int apptype, const std::string& url, const std::string& message);
  static constexpr const char* kScreenshotName = "lastss.png";

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Download;
  framework::HttpRequest Request(const std::string& url, framework::HttpMethod method) const;
  engine::Routine LoadBytesRoutine(std::string fileUri, LoadBytesCallbacksPtr callbacks);
  engine::Routine DownloadRoutine(DownloadUnit unit, DownloadProgress callback,
                                  DownloadComplete done);
  engine::Routine ScreenshotRoutine(int sharetype, int apptype, std::string url,
                                    std::string message);
  engine::Routine ImageRoutine(std::shared_ptr<framework::ImageLoader> loader, std::string url);
  // The steps of DownloadRoutine; each false sets the error the download reports.
  bool ResolveSavePath(Download& d) const;
  bool TakeTotal(Download& d, framework::HttpTransfer& head) const;
  bool OpenPartial(Download& d) const;
  void StartTransfer(Download& d);
  void ReportProgress(Download& d);
  void EndTransfer(Download& d);
  void MoveIntoPlace(Download& d);
  void Report(Download& d) const;
  void SetProgress(std::uint64_t held, std::uint64_t total);

  void Share(int sharetype, int apptype, const std::string& url, const std::string& message,
             const std::string& path) const;

  framework::HttpClient client_;
  ShareHandler share_;
  std::int64_t progress_ = 0;
  bool isDone_ = false;
  bool isStop = false;
};

}  // namespace hearth
