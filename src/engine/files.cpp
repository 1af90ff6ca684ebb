#include "engine/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace hearth::engine {

namespace {
// Whole regular file; a folder, a missing file or a read error give the reason.
template <class Buffer>
Result<Buffer> ReadWhole(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return Fail("cannot read {}: no such file", path.string());
  if (!std::filesystem::is_regular_file(status)) {
    return Fail("cannot read {}: not a regular file", path.string());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read {}: {}", path.string(), std::strerror(errno));
  try {
    Buffer buffer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail("cannot read {}: read error", path.string());
    return buffer;
  } catch (const std::ios_base::failure& e) {
    return Fail("cannot read {}: {}", path.string(), e.what());
  }
}
}  // namespace

Result<Bytes> ReadFileBytes(const std::filesystem::path& path) {
  return ReadWhole<Bytes>(path);
}

Result<std::string> ReadFileText(const std::filesystem::path& path) {
  return ReadWhole<std::string>(path);
}

namespace {
// "cannot write <path>: <errno text>".
std::string ErrnoText(std::string_view what, const std::filesystem::path& path) {
  return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

void WriteAll(int fd, std::string_view contents, const std::filesystem::path& path) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(ErrnoText("cannot write", path));
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

// "<file>.tmp<pid>-<n>": the writer's process id lets a later write tell the temporary of a
// process killed mid-write from one another writer is still filling.
std::filesystem::path WriterTemporary(const std::filesystem::path& path) {
  std::random_device random;
  std::filesystem::path temp = path;
  temp += fmt::format(".tmp{}-{}", ::getpid(), random());
  return temp;
}

// Removes the temporaries of `path` that writers killed before their rename left behind (their
// process is gone); nobody would ever read or remove them otherwise.
void RemoveDeadWritersTemporaries(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + ".tmp";
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos ||
        rest.find_first_not_of("0123456789-") != std::string::npos) {
      continue;
    }
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

void WriteFileAtomic(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  const std::filesystem::path temp = WriterTemporary(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError(ErrnoText("cannot create", temp));
  try {
    WriteAll(fd, contents, temp);
    if (::fsync(fd) != 0) throw FileError(ErrnoText("cannot flush", temp));
  } catch (...) {
    ::close(fd);
    std::filesystem::remove(temp, ec);
    throw;
  }
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string message = ErrnoText("cannot replace", path);
    std::filesystem::remove(temp, ec);
    throw FileError(message);
  }
  SyncFolder(folder);
  RemoveDeadWritersTemporaries(path);
}

std::filesystem::path JoinInside(const std::filesystem::path& folder, std::string_view name) {
  // The file system would end the name at the zero byte and write somewhere the caller did not
  // name; such a name is refused, shown with the byte escaped.
  if (name.find('\0') != std::string_view::npos) {
    std::string shown(name);
    for (std::size_t at = shown.find('\0'); at != std::string::npos; at = shown.find('\0', at)) {
      shown.replace(at, 1, "\\0");
    }
    throw FileError("refusing file name '{}': it contains a zero byte", shown);
  }
  const std::filesystem::path relative(name);
  bool escapes = name.empty() || relative.has_root_path() || relative.has_root_name();
  for (const auto& part : relative) {
    if (part == "..") escapes = true;
  }
  if (escapes) {
    throw FileError("refusing file name '{}': it must stay inside {}", name,
                    folder.generic_string());
  }
  // The text stays inside; a symbolic link on the way may still lead out.
  const std::filesystem::path joined = folder / relative;
  if (!IsStrictlyBelow(ResolvedPath(joined), ResolvedPath(folder))) {
    throw FileError("refusing file name '{}': a symbolic link leads it out of {}", name,
                    folder.generic_string());
  }
  return joined;
}

namespace {
// The first part of `path` that does not exist may still be a link pointing nowhere yet; writing
// through it would create its target, so it is followed too (at most 40 links, as the kernel).
std::filesystem::path ResolveFrom(const std::filesystem::path& path, int links) {
  std::error_code ignored;
  const std::filesystem::path absolute =
      std::filesystem::absolute(path, ignored).lexically_normal();
  std::filesystem::path prefix;
  for (auto it = absolute.begin(); it != absolute.end(); ++it) {
    const std::filesystem::path next = prefix / *it;
    if (std::filesystem::exists(std::filesystem::status(next, ignored))) {
      prefix = next;
      continue;
    }
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(next, ignored)) && links < 40) {
      const std::filesystem::path target = std::filesystem::read_symlink(next, ignored);
      std::filesystem::path rest;
      for (++it; it != absolute.end(); ++it) rest /= *it;
      return ResolveFrom((target.is_absolute() ? target : prefix / target) / rest, links + 1);
    }
    break;
  }
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ignored);
  return resolved.empty() ? absolute : resolved;
}
}  // namespace

std::filesystem::path ResolvedPath(const std::filesystem::path& path) {
  return ResolveFrom(path, 0);
}

bool IsStrictlyBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing "" of a folder written with a final slash
    if (p == path.end() || *p != *f) return false;
  }
  return std::any_of(p, path.end(), [](const auto& part) { return !part.empty(); });
}

int OpenOwnFile(const std::filesystem::path& path, int flags) {
  // O_NONBLOCK: a FIFO planted in the file's place must not block the opening thread.
  const int base = flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), base, 0644);
  if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0) {
    fd = ::open(path.c_str(), base | O_EXCL, 0644);
  }
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace hearth::engine
