#pragma once
// The frame profiler: named, timed scopes of one frame (the engine's phases, each kind of script
// callback, the toolkit), kept for the frame and handed to listeners when the frame ends (the
// developer tools' trace file and inspector). Off by default; a scope then costs one branch.
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace hearth::engine {

struct ProfileEvent {
  const char* name;       // a string literal: scopes never copy their names
  const char* category;   // "engine", "script", "ui", ...
  std::int64_t start_ns;  // since the profiler was made
  std::int64_t duration_ns;
  int depth;  // 0 for the outermost scope of the frame
};

struct ProfileFrame {
  std::int64_t number = 0;
  std::int64_t start_ns = 0;
  std::int64_t duration_ns = 0;
  std::vector<ProfileEvent> events;  // in the order the scopes ended
};

class Profiler {
 public:
  using Listener = std::function<void(const ProfileFrame& frame)>;

  Profiler();
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Listeners hear every frame that ends while the profiler is on; returns a token.
  int AddListener(Listener listener);
  void RemoveListener(int token);

  // The engine's frame loop brackets each frame.
  void BeginFrame();
  void EndFrame();

  std::int64_t Now() const;
  // Opens a scope: returns its depth.
  int Enter() { return depth_++; }
  void Leave(const char* name, const char* category, std::int64_t start_ns, int depth);

 private:
  struct Entry {
    int token;
    Listener listener;
  };
  std::chrono::steady_clock::time_point origin_;
  ProfileFrame frame_;
  std::vector<Entry> listeners_;
  int next_token_ = 1;
  int depth_ = 0;
  bool enabled_ = false;
  bool in_frame_ = false;
};

// Times the enclosing block when the profiler is on:
//   engine::ProfileScope scope(engine.profiler(), "Update", "engine");
class ProfileScope {
 public:
  ProfileScope(Profiler& profiler, const char* name, const char* category)
      : profiler_(profiler.enabled() ? &profiler : nullptr), name_(name), category_(category) {
    if (profiler_ != nullptr) {
      depth_ = profiler_->Enter();
      start_ns_ = profiler_->Now();
    }
  }
  ~ProfileScope() {
    if (profiler_ != nullptr) profiler_->Leave(name_, category_, start_ns_, depth_);
  }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  Profiler* profiler_;
  const char* name_;
  const char* category_;
  std::int64_t start_ns_ = 0;
  int depth_ = 0;
};

}  // namespace hearth::engine
