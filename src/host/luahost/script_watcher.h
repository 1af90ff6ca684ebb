#pragma once
// Watches a folder of plain scripts and its subfolders with inotify (Linux's own file-change
// API) on a non-blocking descriptor, for hot reload during development: Poll, once a frame on the
// main thread, returns the files written, moved in or deleted since the last poll and never
// waits. Owns the descriptor and its watches.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"

namespace hearth {

// Whether this run reloads changed scripts (`hearth --watch`); per engine, read by the development
// entrance and by the preload in editor mode, so a game running from its packs never watches.
struct ScriptReloadSettings {
  bool watch = false;
};

class ScriptWatcher {
 public:
  struct Change {
    std::string path;  // relative to the folder, with "/" between folders
    bool removed = false;
  };

  static Result<std::unique_ptr<ScriptWatcher>> Open(const std::filesystem::path& folder);
  ~ScriptWatcher();
  ScriptWatcher(const ScriptWatcher&) = delete;
  ScriptWatcher& operator=(const ScriptWatcher&) = delete;

  // The changes since the last call, one per file (its latest), in the order first seen. Reads
  // at most kMaxBytesPerPoll of events a call, so a storm of changes is spread over frames.
  std::vector<Change> Poll();
  const std::filesystem::path& folder() const { return folder_; }

  static constexpr std::size_t kMaxBytesPerPoll = 64 * 1024;
  // More folders than this below the watched one are not watched (a bound on descriptors).
  static constexpr std::size_t kMaxFolders = 4096;

 private:
  ScriptWatcher(int fd, std::filesystem::path folder);
  // Watches `dir` and the folders below it; with `found`, the files already in them count as
  // changed (a new folder's files may be written before its watch exists).
  void WatchTree(const std::filesystem::path& dir, const std::string& relative,
                 std::vector<Change>* found = nullptr);
  void WatchFolder(const std::filesystem::path& dir, const std::string& relative);

  int fd_ = -1;
  std::filesystem::path folder_;
  std::map<int, std::string> folders_;  // watch descriptor -> folder relative to folder_
};

}  // namespace hearth
