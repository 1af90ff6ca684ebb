#pragma once
// The updatable mode's work on the main thread: checks the stored version list, downloads and
// verifies a new one, works out which packs are missing and brings them in through the download
// worker with retries, firing the success and failure events. Owns the current version list, the
// location of every pack it has checked, and the download worker.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
  struct ListDownload;
  struct PackTask {
    const VersionList::Pack* pack = nullptr;
    std::string uri;
    int failures = 0;
    bool done = false;
  };
  DownloadWorker& Worker(const Settings& settings);
  DownloadWorker::Job PackJob(const PackTask& task, std::uint64_t id) const;
  void OnListResult(const DownloadWorker::Result& result);
  void OnPackResult(const DownloadWorker::Result& result);
  void PackFailed(std::uint64_t id, PackTask& task, const std::string& error, bool final);
  void FinishUpdateIfDone();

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
  UpdateComplete update_complete_;
  std::uint64_t next_id_ = 1;
  int finished_ = 0;
  int final_failures_ = 0;
  bool disk_full_ = false;
  bool updating_ = false;
  bool ready_ = false;
};

}  // namespace hearth::framework
