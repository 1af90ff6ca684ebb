/*
 * Makes a signing key pair and stores the private half first and the public half second. Failures
 * that the writing code detects in either file leave here as BuildError.
 */
#include "hearth-content/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/files.h"
#include "framework/resource/ed25519.h"
#include "hearth-content/build_config.h"

namespace hearth::tools {

namespace {

// The private key is written with owner-only permissions from the start.
void WritePrivate(const std::filesystem::path& path, const std::string& pem, bool overwrite) {
  std::error_code ec;
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
  // O_EXCL makes the existence check and the creation one step, so without overwrite an existing
  // key gives EEXIST and keeps its content.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) {
    if (errno == EEXIST)
      throw BuildError("{} exists already; pass --force to replace it", path.string());
    throw BuildError("cannot write {}: {}", path.string(), std::strerror(errno));
  }
  ::fchmod(fd, 0600);
  // A short write counts as a failure, and fsync is reached only once the whole key is written.
  const bool ok =
      ::write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) throw BuildError("cannot write {}", path.string());
}
}  // namespace

std::string KeyFile::Generate(const std::filesystem::path& private_file, bool overwrite) {
  const framework::Ed25519::KeyPair pair = framework::Ed25519::Generate();
  WritePrivate(private_file, pair.private_pem, overwrite);
  // The suffix is appended to the full name: "sign.pem" gives "sign.pem.pub".
  std::filesystem::path public_file = private_file;
  public_file += ".pub";
  try {
    engine::WriteFileAtomic(public_file, pair.public_hex + "\n");
  } catch (const engine::FileError& e) {
    throw BuildError(e.what());
  }
  return pair.public_hex;
}

}  // namespace hearth::tools
