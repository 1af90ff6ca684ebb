#pragma once
// Work that the servers' threads hand to the main thread: each task runs at the next safe point
// (between frames, where the player drains the queue) and its answer goes back to the waiting
// thread. A thread that waits too long (the game is stuck in a frame) gets no answer, not a hang.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace hearth::devtools {

class MainThreadQueue {
 public:
  using Task = std::function<std::string()>;

  // From any thread: runs `task` on the main thread and returns its answer, or nullopt when the
  // main thread did not get to it within `timeout` or the queue was closed.
  std::optional<std::string> Run(Task task, std::chrono::milliseconds timeout);
  // On the main thread: runs every task queued so far.
  void Drain();
  // Refuses new tasks and wakes every waiting thread.
  void Close();
  std::size_t pending() const;

 private:
  struct Job {
    Task task;
    std::optional<std::string> answer;
    bool done = false;
  };
  mutable std::mutex mutex_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<Job>> jobs_;
  bool closed_ = false;
};

}  // namespace hearth::devtools
