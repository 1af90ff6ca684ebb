#pragma once
// One worker thread for the resource manager's file work (reading assets, opening packs, checking
// folders), with each job's continuation run back on the main thread in submission order.
// Owns the thread; the destructor drops waiting jobs and joins.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hearth::framework {

class BackgroundQueue {
 public:
  BackgroundQueue();
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  // `work` runs on the worker (may be empty); `then` runs on the main thread at a later Pump.
  // `work` must not throw: it records its own failure for `then` to report.
  void Post(std::function<void()> work, std::function<void()> then);
  // Runs the continuations of the jobs finished before this call (main thread). A continuation
  // that throws is reported to `on_error` and the others still run. With a recording active, how
  // many ran is recorded; a replay runs that many in the same frame, waiting for their work.
  void Pump(const std::function<void(const char* what)>& on_error);
  // Jobs posted and not yet continued.
  std::size_t pending() const;

 private:
  struct Job {
    std::function<void()> work;
    std::function<void()> then;
  };
  void Run();
  // Replay: the continuations the recording has for this Pump (none when it has none).
  std::vector<std::function<void()>> TakeReplayed();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_one_;
  std::deque<Job> waiting_;
  std::vector<std::function<void()>> finished_;
  std::size_t pending_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace hearth::framework
