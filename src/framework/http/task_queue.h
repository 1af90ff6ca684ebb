#pragma once
// Transfers waiting for a free slot and transfers running, by serial id, for the managers that
// run a bounded number of them at once (web requests, downloads). Task has an int serial_id and
// a `transfer` whose finished() says when it is done.
#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace hearth::framework {

template <class Task>
class TaskQueue {
 public:
  // Queues the task and returns its new serial id.
  int Add(std::unique_ptr<Task> task) {
    task->serial_id = ++next_serial_id_;
    waiting.push_back(std::move(task));
    return next_serial_id_;
  }
  // Drops the waiting or running task with that id; false when there is none.
  bool Remove(int serial_id) {
    auto matches = [serial_id](const std::unique_ptr<Task>& t) {
      return t->serial_id == serial_id;
    };
    if (auto found = std::find_if(waiting.begin(), waiting.end(), matches);
        found != waiting.end()) {
      waiting.erase(found);
      return true;
    }
    if (auto found = std::find_if(running.begin(), running.end(), matches);
        found != running.end()) {
      running.erase(found);
      return true;
    }
    return false;
  }
  // Drops everything; returns how many tasks there were.
  int RemoveAll() {
    const int count = waiting_count() + running_count();
    waiting.clear();
    running.clear();
    return count;
  }
  // Starts waiting tasks, oldest first, while fewer than `limit` (at least one) run. `start`
  // returns false for a task that could not start; it has reported why, and the task is dropped.
  template <class Start>
  void StartWaiting(int limit, Start start) {
    const std::size_t slots = static_cast<std::size_t>(std::max(1, limit));
    while (running.size() < slots && !waiting.empty()) {
      std::unique_ptr<Task> task = std::move(waiting.front());
      waiting.pop_front();
      if (start(*task)) running.push_back(std::move(task));
    }
  }
  // Hands each running task whose transfer has finished to `finish`, in start order, then drops
  // them; a handler cannot reach into this list before the event bus dispatches.
  template <class Finish>
  void TakeFinished(Finish finish) {
    auto finished = std::stable_partition(running.begin(), running.end(), [](const auto& task) {
      return !task->transfer->finished();
    });
    for (auto it = finished; it != running.end(); ++it) finish(**it);
    running.erase(finished, running.end());
  }

  int waiting_count() const { return static_cast<int>(waiting.size()); }
  int running_count() const { return static_cast<int>(running.size()); }

  std::deque<std::unique_ptr<Task>> waiting;
  std::vector<std::unique_ptr<Task>> running;

 private:
  int next_serial_id_ = 0;
};

}  // namespace hearth::framework
