/*
 * Keeps a download's bytes in a file that survives interruption and replaces the target once
 * complete. Open picks up the existing length, Append and Truncate keep length_ in step with the
 * file, and MoveInto closes before it renames. Error texts are built from errno, so Fail must run
 * before another system call can change it.
 */
#include "framework/http/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/files.h"

namespace hearth::framework {

namespace {
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

PartialFile::~PartialFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source gives up its descriptor and holds -1, so just one of the two objects closes it.
PartialFile::PartialFile(PartialFile&& other) noexcept
    : path_(std::move(other.path_)), length_(other.length_), fd_(std::exchange(other.fd_, -1)) {}

PartialFile& PartialFile::operator=(PartialFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    length_ = other.length_;
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

tl::unexpected<std::string> PartialFile::Fail(std::string_view what) const {
  return hearth::Fail("{} {}: {}", what, path_.string(), std::strerror(errno));
}

Result<> PartialFile::Open(const std::filesystem::path& path) {
  (void)Close();
  path_ = path;
  std::error_code ignored;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (!std::filesystem::is_directory(path.parent_path())) {
      // The error of create_directories is dropped and the folder itself checked, so errno is set
      // by hand for Fail to report.
      errno = ENOTDIR;
      return Fail("cannot create the folder of");
    }
  }
  fd_ = engine::OpenOwnFile(path, O_WRONLY | O_APPEND);
  if (fd_ < 0) return Fail("cannot open");
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return Fail("cannot open");
  length_ = static_cast<std::uint64_t>(info.st_size);
  return Ok();
}

Result<> PartialFile::Append(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail("cannot write");
    }
    // write may take fewer bytes than offered: if 4 of 10 are written, length_ grows by 4 and the
    // loop offers the other 6.
    length_ += static_cast<std::uint64_t>(written);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return Ok();
}

Result<> PartialFile::Truncate() {
  if (::ftruncate(fd_, 0) != 0) return Fail("cannot truncate");
  // No seek is needed, as O_APPEND puts the next write at the new end, byte 0.
  length_ = 0;
  return Ok();
}

Result<> PartialFile::Close() {
  if (fd_ < 0) return Ok();
  Result<> synced = Ok();
  // The message is built before close can change errno, and the descriptor is closed even when the
  // flush failed.
  if (::fsync(fd_) != 0) synced = Fail("cannot flush");
  ::close(fd_);
  fd_ = -1;
  return synced;
}

Result<> PartialFile::MoveInto(const std::filesystem::path& target) {
  // Flushing first keeps unwritten data from appearing under the final name; if it fails, the
  // target is left untouched.
  if (Result<> closed = Close(); !closed) return closed;
  if (::rename(path_.c_str(), target.c_str()) != 0) return Fail("cannot move into place");
  SyncFolder(target.parent_path());
  return Ok();
}

}  // namespace hearth::framework
