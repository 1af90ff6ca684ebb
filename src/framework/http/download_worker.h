#pragma once
// Downloads files over HTTP on its own thread with libcurl's multi interface, a few at a time:
// each job streams into a partial file (resumed with a byte range when one is there); once it
// has its expected length a small pool of finisher threads checks its SHA-256, flushes it and
// renames it into place. Results are collected for the main thread, which
// never waits on a transfer. Owns the threads, the curl handles and the open partial files.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/result.h"

namespace hearth::framework {

class DownloadWorker {
 public:
  struct Job {
    std::uint64_t id = 0;
    std::string url;
    std::filesystem::path partial_path;  // kept between attempts, so a later one resumes
    std::filesystem::path final_path;    // empty: `verify` takes care of the result itself
    std::int64_t expected_length = 0;    // the exact length the file must have
    std::string expected_sha256;         // empty: no hash check
    // Extra check on the worker thread once the length (and hash) matched: the file is good, or
    // why it is not.
    std::function<hearth::Result<>(const std::filesystem::path& partial)> verify;
    int timeout_seconds = 30;  // no progress for this long fails the transfer
    int deadline_seconds = 0;  // the whole transfer takes no longer than this (0: no limit)
  };

  enum class Status {
    Complete,  // verified and in place
    Failed,    // counts as a failed attempt; the partial file is gone when its bytes were bad or
               // the server answered a range from the wrong byte
    CutOff,    // ended early after receiving bytes: resume at once
    DiskFull,  // the disk is full: not worth retrying
    Cancelled,
  };
  struct Result {
    std::uint64_t id = 0;
    Status status = Status::Failed;
    std::string error;
    std::int64_t held = 0;  // bytes in the partial file afterwards
  };

  explicit DownloadWorker(int concurrency);
  ~DownloadWorker();
  DownloadWorker(const DownloadWorker&) = delete;
  DownloadWorker& operator=(const DownloadWorker&) = delete;

  void Submit(Job job);
  // Results finished since the last call, in finishing order.
  std::vector<Result> TakeResults();
  // Stops every waiting and running job (reported as Cancelled); partial files stay.
  void CancelAll();
  // Jobs submitted and not yet taken as results.
  std::size_t outstanding() const;
  // Bytes received by all transfers so far (for speed figures).
  std::int64_t received_bytes() const { return received_.load(); }

  struct Transfer;

 private:
  void Run();
  void StartWaiting();
  void Start(Job job);
  void Finish(std::unique_ptr<Transfer> transfer, int curl_code);
  // Hands a fully received file to the finishers (flush, hash check, rename), so those slow
  // steps never hold up the transfers still running.
  void Finalize(std::unique_ptr<Transfer> transfer);
  void RunFinisher();
  void CancelRunning();
  void Report(Result result);
  void Wake();
  // Replay: the recorded results, each complete file written, checked and moved as it was.
  std::vector<Result> TakeReplayedResults();
  void FinishReplayed(const Job& job, const std::string& bytes);

  const int concurrency_;
  // Answered from a replayed recording: no threads, no transfers; the jobs by id.
  bool replayed_ = false;
  std::vector<Job> replayed_jobs_;
  // While recording: the bytes of each complete file by job id, until its result is taken.
  std::vector<std::pair<std::uint64_t, std::string>> recorded_files_;
  void* multi_ = nullptr;  // CURLM
  mutable std::mutex mutex_;
  std::deque<Job> submitted_;
  std::deque<Job> cancelled_;  // taken off the queue by CancelAll, reported by the worker
  std::vector<Result> results_;
  std::size_t outstanding_ = 0;
  bool cancel_requested_ = false;
  bool stopping_ = false;
  std::atomic<std::int64_t> received_{0};
  std::vector<std::unique_ptr<Transfer>> running_;  // worker thread only
  std::deque<std::unique_ptr<Transfer>> finishing_;
  std::condition_variable finish_wake_;
  std::vector<std::thread> finishers_;
  std::thread thread_;
};

}  // namespace hearth::framework
