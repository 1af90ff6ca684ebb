#include "framework/http/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace hearth::framework {

namespace {
constexpr const char* kOpenFailed = "cannot open ";
constexpr const char* kWriteFailed = "cannot write ";
constexpr const char* kTruncateFailed = "cannot truncate ";
constexpr const char* kSyncFailed = "cannot flush ";
constexpr const char* kMoveFailed = "cannot move into place ";
constexpr const char* kFolderFailed = "cannot create the folder of ";

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

PartialFile::~PartialFile() {
  if (fd_ >= 0) ::close(fd_);
}

PartialFile::PartialFile(PartialFile&& other) noexcept
    : path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      length_(other.length_),
      fd_(std::exchange(other.fd_, -1)) {}

PartialFile& PartialFile::operator=(PartialFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
    length_ = other.length_;
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool PartialFile::Fail(const std::string& what) {
  error_ = what + path_.string() + ": " + std::strerror(errno);
  return false;
}

bool PartialFile::Open(const std::filesystem::path& path) {
  Close();
  path_ = path;
  error_.clear();
  std::error_code ignored;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (!std::filesystem::is_directory(path.parent_path())) {
      errno = ENOTDIR;
      return Fail(kFolderFailed);
    }
  }
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) return Fail(kOpenFailed);
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return Fail(kOpenFailed);
  length_ = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool PartialFile::Append(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(kWriteFailed);
    }
    length_ += static_cast<std::uint64_t>(written);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

bool PartialFile::Truncate() {
  if (::ftruncate(fd_, 0) != 0) return Fail(kTruncateFailed);
  length_ = 0;
  return true;
}

bool PartialFile::Close() {
  if (fd_ < 0) return true;
  const bool synced = ::fsync(fd_) == 0;
  if (!synced) Fail(kSyncFailed);
  ::close(fd_);
  fd_ = -1;
  return synced;
}

bool PartialFile::MoveInto(const std::filesystem::path& target) {
  if (!Close()) return false;
  if (::rename(path_.c_str(), target.c_str()) != 0) return Fail(kMoveFailed);
  SyncFolder(target.parent_path());
  return true;
}

}  // namespace hearth::framework
