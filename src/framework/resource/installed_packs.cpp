/*
 * Remembers which pack files matched their hash, so that an unchanged pack is not read in full
 * again. The constructor loads the record, Verify compares a file's current stamp with the stored
 * one and hashes only when they differ, and Save writes the map back if something changed it.
 */
#include "framework/resource/installed_packs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "engine/files.h"
#include "framework/resource/sha256.h"

namespace hearth::framework {

namespace {
std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
}  // namespace

// One line a pack: "<size> <inode> <modified ns> <changed ns>\t<path>".
InstalledPacks::InstalledPacks(std::filesystem::path record) : record_(std::move(record)) {
  const auto text = engine::ReadFileText(record_);
  if (!text) return;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t tab = line.find('\t');
    // A line with no tab or no path is skipped, which only costs hashing that pack again.
    if (tab == std::string::npos || tab + 1 == line.size()) continue;
    std::istringstream fields(line.substr(0, tab));
    Stamp stamp;
    if (fields >> stamp.size >> stamp.inode >> stamp.modified_ns >> stamp.changed_ns) {
      verified_[line.substr(tab + 1)] = stamp;
    }
  }
}

bool InstalledPacks::StampOf(const std::filesystem::path& pack, Stamp& stamp) {
  struct stat info {};
  // lstat does not follow links, so a symbolic link fails the regular-file test.
  if (::lstat(pack.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.modified_ns = Nanoseconds(info.st_mtim);
  stamp.changed_ns = Nanoseconds(info.st_ctim);
  return true;
}

InstalledPacks::Verdict InstalledPacks::Verify(const std::filesystem::path& pack,
                                               std::int64_t length, const std::string& sha256) {
  Stamp stamp;
  if (!StampOf(pack, stamp) || stamp.size != length) {
    Forget(pack);
    return {};
  }
  const auto known = verified_.find(pack.string());
  // No hash was computed on this path, so the verdict's text stays empty.
  if (known != verified_.end() && known->second == stamp) return {State::Good, {}};
  // O_NOFOLLOW makes the open fail if a link has replaced the file since the lstat.
  const int fd = ::open(pack.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  std::string actual = fd < 0 ? std::string() : Sha256::HexOfFile(fd, length);
  if (fd >= 0) ::close(fd);
  ++hashed_;
  if (actual != sha256) {
    Forget(pack);
    return {State::Damaged, actual.empty() ? std::string("unreadable") : actual};
  }
  // This stamp was taken before hashing, so a write during the hash leaves it outdated and the
  // next Verify hashes again.
  verified_[pack.string()] = stamp;
  changed_ = true;
  return {State::Good, actual};
}

// Records the pack without hashing it, so the caller must already know that its content is right.
void InstalledPacks::Remember(const std::filesystem::path& pack) {
  Stamp stamp;
  if (!StampOf(pack, stamp)) return;
  verified_[pack.string()] = stamp;
  changed_ = true;
}

void InstalledPacks::Forget(const std::filesystem::path& pack) {
  if (verified_.erase(pack.string()) > 0) changed_ = true;
}

void InstalledPacks::Save() {
  if (!changed_) return;
  std::string text;
  for (const auto& [path, s] : verified_) {
    text += fmt::format("{} {} {} {}\t{}\n", s.size, s.inode, s.modified_ns, s.changed_ns, path);
  }
  try {
    engine::WriteFileAtomic(record_, text);
    // Cleared only after the write succeeds, so a later Save tries again.
    changed_ = false;
  } catch (const engine::FileError&) {
    // Only a cost: the packs are hashed again at the next start.
  }
}

}  // namespace hearth::framework
