#pragma once
// The download manager as a framework component: downloads files into place with resume. A
// download writes to "<path>.download" as bytes arrive, asks only for the bytes it lacks when that
// file exists, and renames it over the path once complete (flushed first). At most
// m_MaxConcurrentDownloads run at once; Update drives them once per frame without blocking and
// fires start, update, success and failure events on the event bus. Also measures the current
// speed over a sliding window, for the loading screen. Owns the queue, the transfers and files.
#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"
#include "framework/core/framework_component.h"
#include "framework/http/download_speed_meter.h"
#include "framework/http/http_client.h"
#include "framework/http/task_queue.h"

namespace hearth::framework {

class DownloadComponent final : public FrameworkComponent {
 public:
  static constexpr const char* kPartialSuffix = ".download";

  explicit DownloadComponent(engine::SceneObject& owner);
  ~DownloadComponent() override;
  std::string_view type_name() const override { return "DownloadComponent"; }

  // Editor fields (set in the start scene).
  int m_MaxConcurrentDownloads = 3;
  float m_Timeout = 30;            // seconds without a single byte before a download fails
  float m_SpeedWindowSeconds = 1;  // the window CurrentSpeed averages over

  // Queues a download of `downloadUri` to `downloadPath`; returns its serial id.
  int AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                  std::any userData = {});
  // Stops a waiting or running download without any further event; what it received stays.
  bool RemoveDownload(int serialId);
  int RemoveAllDownloads();

  // Bytes per second received by all downloads within the last speed window.
  float CurrentSpeed();
  int waiting_count() const { return tasks_.waiting_count(); }
  int running_count() const { return tasks_.running_count(); }

  void Update() override;
  void OnDestroy() override;

 private:
  struct Task;
  void StartWaiting();
  Result<> Start(Task& task);
  void ReportProgress();
  void ReportFinished();
  void Finish(Task& task);
  void ReportFailure(Task& task, const std::string& error);

  // Declared before the tasks: their transfers leave it before it goes.
  HttpClient client_;
  DownloadSpeedMeter meter_;
  TaskQueue<Task> tasks_;
};

}  // namespace hearth::framework
