/*
 * Turns inotify events into a list of changed script paths. Open makes the descriptor and walks
 * the tree, giving each real folder a watch of its own because inotify does not recurse. The map
 * from watch descriptor to relative folder is the state everything shares: an event carries only a
 * bare name, and Poll needs the map to rebuild the path. Poll also extends the map through the
 * same walk when a folder appears.
 */
#include "host/luahost/script_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hearth {

namespace {
// Written and closed, moved in (editors that save by renaming), deleted or moved away, and new
// folders (watched as they appear).
constexpr std::uint32_t kWatchedEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_CREATE;

std::string WatcherJoinRelative(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}
}  // namespace

Result<std::unique_ptr<ScriptWatcher>> ScriptWatcher::Open(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return Fail("cannot watch {}: not a folder", folder.string());
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return Fail("cannot watch {}: inotify: {}", folder.string(), std::strerror(errno));
  // Plain new because the constructor is private, out of make_unique's reach. From here the
  // watcher owns the descriptor, so a failure below closes it.
  std::unique_ptr<ScriptWatcher> watcher(new ScriptWatcher(fd, folder));
  watcher->WatchTree(folder, "");
  if (watcher->folders_.empty())
    return Fail("cannot watch {}: inotify_add_watch: {}", folder.string(), std::strerror(errno));
  return watcher;
}

ScriptWatcher::ScriptWatcher(int fd, std::filesystem::path folder)
    : fd_(fd), folder_(std::move(folder)) {}

ScriptWatcher::~ScriptWatcher() {
  // Closing an inotify descriptor also drops its watches, so none are removed one by one.
  if (fd_ >= 0) close(fd_);
}

void ScriptWatcher::WatchFolder(const std::filesystem::path& dir, const std::string& relative) {
  if (folders_.size() >= kMaxFolders) return;
  const int wd = inotify_add_watch(fd_, dir.c_str(), kWatchedEvents);
  // The kernel returns the same descriptor for a folder already watched, so one renamed inside the
  // tree has its entry overwritten with the new path.
  if (wd >= 0) folders_[wd] = relative;
}

void ScriptWatcher::WatchTree(const std::filesystem::path& dir, const std::string& relative,
                              std::vector<Change>* found) {
  // The watch comes before the listing: a file written in between is then reported by an event,
  // where the other order would miss it.
  WatchFolder(dir, relative);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (folders_.size() >= kMaxFolders) return;
    std::error_code type_ec;
    const std::string name = it->path().filename().string();
    // is_directory follows links, so links are skipped first; one pointing back to a parent would
    // otherwise make the recursion circle.
    if (it->is_symlink(type_ec)) continue;
    if (it->is_directory(type_ec)) {
      WatchTree(it->path(), WatcherJoinRelative(relative, name), found);
    } else if (found != nullptr) {
      found->push_back({WatcherJoinRelative(relative, name), false});
    }
  }
}

std::vector<ScriptWatcher::Change> ScriptWatcher::Poll() {
  std::vector<Change> changes;
  // Aligned as inotify_event wants; a read returns whole events only.
  alignas(inotify_event) char buffer[8192];
  std::size_t total = 0;
  // Checked before each read, so a call may pass the limit by up to one buffer: at 65000 bytes,
  // another read still happens.
  while (total < kMaxBytesPerPoll) {
    const ssize_t length = read(fd_, buffer, sizeof buffer);
    if (length <= 0) break;  // EAGAIN: nothing more now
    total += static_cast<std::size_t>(length);
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // Advanced before the checks below, so that their continue statements move on to the next
      // event.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      auto folder = folders_.find(event->wd);
      // An event without a name concerns the watched folder itself, not a file in it.
      if (folder == folders_.end() || event->len == 0) continue;
      const std::string path = WatcherJoinRelative(folder->second, event->name);
      if (event->mask & IN_ISDIR) {
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) WatchTree(folder_ / path, path, &changes);
        continue;
      }
      if (event->mask & IN_CREATE) continue;  // its close after writing follows
      const bool removed = (event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
      auto same = std::find_if(changes.begin(), changes.end(),
                               [&path](const Change& c) { return c.path == path; });
      // A later event updates the entry in place: a file deleted and then saved again in one poll
      // stays at its first position with removed false.
      if (same != changes.end()) {
        same->removed = removed;
      } else {
        changes.push_back({path, removed});
      }
    }
  }
  return changes;
}

}  // namespace hearth
