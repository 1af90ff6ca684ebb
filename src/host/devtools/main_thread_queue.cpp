/*
 * Carries tasks from waiting threads to the draining one and their answers back, with one mutex
 * over the list, the results and the closed flag.
 */
#include "host/devtools/main_thread_queue.h"

#include <algorithm>

namespace hearth::devtools {

std::optional<std::string> MainThreadQueue::Run(Task task, std::chrono::milliseconds timeout) {
  auto job = std::make_shared<Job>();
  job->task = std::move(task);
  std::unique_lock lock(mutex_);
  if (closed_) return std::nullopt;
  jobs_.push_back(job);
  if (!done_.wait_for(lock, timeout, [&] { return job->done || closed_; })) {
    // Too late: the main thread skips it if it has not started it yet.
    std::erase(jobs_, job);
    return std::nullopt;
  }
  // If Close ended the wait before the job finished, the answer is still unset and reads as
  // nullopt.
  return job->answer;
}

void MainThreadQueue::Drain() {
  // Swapped out so tasks run without the lock; jobs added meanwhile wait for the next Drain.
  std::deque<std::shared_ptr<Job>> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(jobs_);
  }
  for (auto& job : jobs) {
    std::string answer = job->task();
    std::lock_guard lock(mutex_);
    job->answer = std::move(answer);
    job->done = true;
  }
  if (!jobs.empty()) done_.notify_all();
}

void MainThreadQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    jobs_.clear();
  }
  done_.notify_all();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace hearth::devtools
