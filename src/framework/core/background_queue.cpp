#include "framework/core/background_queue.h"

#include <exception>

namespace hearth::framework {

BackgroundQueue::BackgroundQueue() : worker_([this] { Run(); }) {}

BackgroundQueue::~BackgroundQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void BackgroundQueue::Post(std::function<void()> work, std::function<void()> then) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back({std::move(work), std::move(then)});
    ++pending_;
  }
  wake_.notify_one();
}

void BackgroundQueue::Pump(const std::function<void(const char* what)>& on_error) {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
    pending_ -= ready.size();
  }
  for (auto& then : ready) {
    if (!then) continue;
    try {
      then();
    } catch (const std::exception& e) {
      on_error(e.what());
    }
  }
}

std::size_t BackgroundQueue::pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

void BackgroundQueue::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    if (job.work) job.work();
    lock.lock();
    finished_.push_back(std::move(job.then));
  }
}

}  // namespace hearth::framework
