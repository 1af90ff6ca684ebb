#pragma once
// Writes the frame profile as a Chrome trace-event file (JSON, complete events "ph":"X": one per
// frame and one per scope), which Perfetto and chrome://tracing open. Frames are written as they
// end; the file is closed into valid JSON when the writer goes.
#include <cstdio>
#include <string>

#include "engine/profiler.h"
#include "engine/result.h"

namespace hearth::devtools {

class ProfileTrace {
 public:
  ProfileTrace() = default;
  ~ProfileTrace();
  ProfileTrace(const ProfileTrace&) = delete;
  ProfileTrace& operator=(const ProfileTrace&) = delete;

  Result<> Open(const std::string& path);
  void Write(const engine::ProfileFrame& frame);
  void Close();
  std::int64_t frames_written() const { return frames_; }

 private:
  void Event(const char* name, const char* category, std::int64_t start_ns,
             std::int64_t duration_ns, std::int64_t frame);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::int64_t frames_ = 0;
  bool first_ = true;
};

}  // namespace hearth::devtools
