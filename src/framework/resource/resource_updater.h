#pragma once
// The updatable mode's work on the main thread: checks the stored version list, downloads and
// verifies a new one, works out which packs are missing and brings them in through the download
// worker with retries, firing the success and failure events. Owns the current version list, the
// location of every pack it has checked, and the download worker.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/http/download_worker.h"
#include "framework/resource/version_list.h"

namespace hearth::engine {
class Logger;
}

namespace hearth::framework {

class BackgroundQueue;
class GameEventArgs;
class InstalledPacks;
enum class CheckVersionListResult;

class ResourceUpdater {
 public:
  struct Settings {
    std::filesystem::path read_only;
    std::filesystem::path read_write;
    std::string public_key_hex;
    std::string prefix;
    int retry_count = 3;
    int concurrency = 3;
    int timeout_seconds = 30;
    // A failed attempt is retried after base * 2^(attempt - 1) seconds, at most `max`, of which
    // a random half is taken off (so devices that failed together do not come back together).
    double retry_delay_seconds = 2;
    double retry_max_delay_seconds = 30;
    // One pack's transfers, resumes included, end after this long; then it counts as a failure.
    int deadline_seconds = 600;
  };
  using Fire = std::function<void(std::unique_ptr<GameEventArgs>)>;
  using ListSuccess = std::function<void(const std::string& path, const std::string& uri)>;
  using ListFailure = std::function<void(const std::string& uri, const std::string& error)>;
  using CheckComplete = std::function<void(int moved, int removed, int count, std::int64_t length,
                                           std::int64_t compressed_length)>;
  using UpdateComplete = std::function<void(bool result)>;

  ResourceUpdater(engine::Logger& log, BackgroundQueue& queue, Fire fire);
  ~ResourceUpdater();

  CheckVersionListResult CheckVersionList(const Settings& settings, int latest_version);
  void UpdateVersionList(const Settings& settings, int length, int hash, int zip_length,
                         int zip_hash, ListSuccess success, ListFailure failure);
  void CheckResources(const Settings& settings, CheckComplete complete);
  void UpdateResources(const Settings& settings, UpdateComplete complete);
  // A pack that failed to read (damaged in a way its stamp does not show): the next check hashes
  // it again, and fetches it again if it is damaged.
  void DistrustPack(const std::filesystem::path& pack);
  // Takes the worker's results (main thread, once per frame).
  void Poll();
  // Stops every transfer; partial files stay for the next run.
  void Shutdown();

  // The checked list and where each of its packs lies, once every pack is in place.
  bool ready() const { return ready_; }
  std::shared_ptr<const VersionList> list() const { return list_; }
  const std::map<std::string, std::filesystem::path>& locations() const { return locations_; }
  int waiting_count() const { return static_cast<int>(missing_.size()) - finished_; }
  bool updating() const { return updating_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct ListDownload;
  struct PackTask {
    const VersionList::Pack* pack = nullptr;
    std::string uri;
    int failures = 0;
    bool done = false;
    Clock::time_point started;  // of the current attempt, resumes included
  };
  struct DelayedRetry {
    Clock::time_point due;
    DownloadWorker::Job job;
  };
  DownloadWorker& Worker(const Settings& settings);
  DownloadWorker::Job PackJob(const PackTask& task, std::uint64_t id) const;
  void OnListResult(const DownloadWorker::Result& result);
  void OnPackResult(const DownloadWorker::Result& result);
  void PackFailed(std::uint64_t id, PackTask& task, const std::string& error, bool final);
  void FinishUpdateIfDone();
  // Submits `job` again after the back-off for its `failures`-th failed attempt.
  void RetryLater(DownloadWorker::Job job, int failures, const Settings& settings);
  void SubmitDueRetries();
  // True when an attempt that started at `started` has used up the transfer deadline.
  bool PastDeadline(Clock::time_point started, const Settings& settings) const;

  engine::Logger& log_;
  BackgroundQueue& queue_;
  Fire fire_;
  std::unique_ptr<DownloadWorker> worker_;
  Settings update_settings_;
  std::shared_ptr<const VersionList> list_;
  std::map<std::string, std::filesystem::path> locations_;
  std::shared_ptr<const VersionList> checked_list_;  // owns the packs `missing_` points at
  std::vector<const VersionList::Pack*> missing_;
  std::optional<int> latest_version_;
  std::unique_ptr<ListDownload> list_download_;
  std::map<std::uint64_t, PackTask> tasks_;
  std::vector<DelayedRetry> delayed_;
  std::minstd_rand jitter_{std::random_device{}()};
  std::shared_ptr<InstalledPacks> installed_;  // the record of verified packs, from the check
  UpdateComplete update_complete_;
  std::uint64_t next_id_ = 1;
  int finished_ = 0;
  int final_failures_ = 0;
  bool disk_full_ = false;
  bool updating_ = false;
  bool ready_ = false;
};

}  // namespace hearth::framework
