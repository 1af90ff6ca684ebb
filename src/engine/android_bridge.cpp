/*
 * Plays the UI thread with one worker: callers append tasks to a queue, and the worker takes them
 * from the front and runs them one at a time, in posting order. One mutex guards the queue, both
 * flags and the attributes. It is released while a task runs, so a task may itself post work or
 * set attributes.
 */
#include "engine/android_bridge.h"

namespace hearth::engine {

SimulatedAndroidBridge::SimulatedAndroidBridge(float initial_brightness) {
  attributes_.screenBrightness = initial_brightness;
  ui_thread_ = std::thread([this] { Loop(); });
}

SimulatedAndroidBridge::~SimulatedAndroidBridge() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  ui_thread_.join();
}

void SimulatedAndroidBridge::RunOnUiThread(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

AndroidWindowAttributes SimulatedAndroidBridge::GetWindowAttributes() {
  std::lock_guard lock(mutex_);
  return attributes_;
}

void SimulatedAndroidBridge::SetWindowAttributes(const AndroidWindowAttributes& attributes) {
  std::lock_guard lock(mutex_);
  attributes_ = attributes;
}

float SimulatedAndroidBridge::brightness() { return GetWindowAttributes().screenBrightness; }

void SimulatedAndroidBridge::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void SimulatedAndroidBridge::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    // Stopping alone does not end the loop: queued tasks run first, and the destructor's join
    // waits for them.
    if (tasks_.empty() && stopping_) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace hearth::engine
