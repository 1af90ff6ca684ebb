#pragma once
// The engine's bridge to the Android runtime: post work to the activity's UI thread and reach the
// activity window's attributes. On other platforms there is no bridge; a simulated one with a
// real UI thread stands in for tests and for the player when it plays Android.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hearth::engine {

struct AndroidWindowAttributes {
  // 0 to 1, or negative to follow the system setting.
  float screenBrightness = -1;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  // The activity's "runOnUiThread": queues the task and returns at once.
  virtual void RunOnUiThread(std::function<void()> task) = 0;
  // The activity's "getWindow"().getAttributes() and setAttributes(); UI thread only.
  virtual AndroidWindowAttributes GetWindowAttributes() = 0;
  virtual void SetWindowAttributes(const AndroidWindowAttributes& attributes) = 0;
};

class SimulatedAndroidBridge final : public AndroidBridge {
 public:
  explicit SimulatedAndroidBridge(float initial_brightness = 0.5f);
  ~SimulatedAndroidBridge() override;

  void RunOnUiThread(std::function<void()> task) override;
  AndroidWindowAttributes GetWindowAttributes() override;
  void SetWindowAttributes(const AndroidWindowAttributes& attributes) override;

  // Blocks until every task posted so far has run.
  void WaitIdle();
  float brightness();

 private:
  void Loop();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  AndroidWindowAttributes attributes_;
  std::thread ui_thread_;
};

}  // namespace hearth::engine
