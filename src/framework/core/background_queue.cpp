/*
 * Runs posted jobs one after another on a worker thread and hands their continuations to whoever
 * calls Pump. A job moves from waiting_ to finished_, both guarded by mutex_, and counts in
 * pending_ until Pump takes its continuation. While recording, Pump notes how many it took; in a
 * replay it takes that same number, waiting for the worker if need be.
 */
#include "framework/core/background_queue.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>

#include "engine/replay/recording.h"

namespace hearth::framework {

namespace {
// A replay waits this long for file work the recording says was done by now.
constexpr std::chrono::seconds kReplayWorkWait{60};
}  // namespace

// The header declares worker_ last, so the mutex, conditions and queues exist before Run can touch
// them.
BackgroundQueue::BackgroundQueue() : worker_([this] { Run(); }) {}

// The lock is let go before the join, since the worker needs it to see stopping_. A job already
// running finishes its work first, but its continuation is never called.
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
  engine::Recording* recording = engine::Recording::Active();
  if (recording != nullptr && recording->replaying()) {
    ready = TakeReplayed();
  } else {
    // Only the swap happens under the lock; the continuations run without it, so they can call
    // Post.
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
    pending_ -= ready.size();
  }
  // When the work is done depends on the disk and the scheduler: the frame its result is taken
  // in is kept.
  if (recording != nullptr && recording->recording() && !ready.empty())
    recording->Write(engine::RecordKind::Background, {static_cast<std::int64_t>(ready.size())});
  for (auto& then : ready) {
    if (!then) continue;
    try {
      then();
    } catch (const std::exception& e) {
      on_error(e.what());
    }
  }
}

std::vector<std::function<void()>> BackgroundQueue::TakeReplayed() {
  engine::Recording& recording = *engine::Recording::Active();
  std::vector<std::function<void()>> ready;
  const engine::RecordEntry* entry = recording.Peek(engine::RecordKind::Background);
  // Pump writes no entry when it took nothing, so a missing entry means none are due; jobs already
  // finished stay for a later call.
  if (entry == nullptr) return ready;
  std::int64_t count = 0;
  try {
    count = recording.Fields(*entry).Int();
  } catch (const engine::RecordingError& e) {
    recording.Diverge(e.what());
    return ready;
  }
  std::unique_lock lock(mutex_);
  const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(count, 0));
  // Waiting for more jobs than were posted could only run into the time limit.
  if (wanted > pending_) {
    lock.unlock();
    recording.Diverge(
        fmt::format("the recording has {} background jobs done where this run has {} "
                    "posted",
                    wanted, pending_));
    return ready;
  }
  if (!finished_one_.wait_for(lock, kReplayWorkWait, [&] { return finished_.size() >= wanted; })) {
    lock.unlock();
    recording.Diverge(
        fmt::format("background work the recording has done did not finish within "
                    "{} s",
                    kReplayWorkWait.count()));
    return ready;
  }
  // Takes the oldest ones only: with 2 recorded and 3 finished, two are run now and the third
  // stays for a later entry.
  ready.assign(std::make_move_iterator(finished_.begin()),
               std::make_move_iterator(finished_.begin() + static_cast<std::ptrdiff_t>(wanted)));
  finished_.erase(finished_.begin(), finished_.begin() + static_cast<std::ptrdiff_t>(wanted));
  pending_ -= wanted;
  lock.unlock();
  recording.Consume();
  return ready;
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
    // Released during the work, so Post and Pump do not wait for a slow disk.
    lock.unlock();
    if (job.work) job.work();
    lock.lock();
    finished_.push_back(std::move(job.then));
    finished_one_.notify_all();
  }
}

}  // namespace hearth::framework
