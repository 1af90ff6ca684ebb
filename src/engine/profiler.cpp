#include "engine/profiler.h"

#include <algorithm>

namespace hearth::engine {

Profiler::Profiler() : origin_(std::chrono::steady_clock::now()) {}

int Profiler::AddListener(Listener listener) {
  listeners_.push_back({next_token_, std::move(listener)});
  return next_token_++;
}

void Profiler::RemoveListener(int token) {
  std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
}

std::int64_t Profiler::Now() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              origin_)
      .count();
}

void Profiler::BeginFrame() {
  ++frame_.number;
  if (!enabled_) return;
  frame_.events.clear();
  frame_.start_ns = Now();
  depth_ = 0;
  in_frame_ = true;
}

void Profiler::Leave(const char* name, const char* category, std::int64_t start_ns, int depth) {
  depth_ = depth;
  // Scopes outside a frame (a test driving a behaviour by hand) have no frame to join.
  if (!in_frame_) return;
  frame_.events.push_back({name, category, start_ns, Now() - start_ns, depth});
}

void Profiler::EndFrame() {
  if (!in_frame_) return;
  in_frame_ = false;
  frame_.duration_ns = Now() - frame_.start_ns;
  // A listener may add or remove listeners; each runs from a copy of the list.
  const std::vector<Entry> listeners = listeners_;
  for (const Entry& entry : listeners) entry.listener(frame_);
}

}  // namespace hearth::engine
